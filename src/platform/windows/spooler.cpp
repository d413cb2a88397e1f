/*
 * Forwards the portable Spooler interface to the Windows print spooler calls. The portable records
 * and text must match the system's layout byte for byte, which the static_asserts check, so
 * buffers and strings pass through with casts alone. Each method copies its in/out counts into
 * DWORDs, makes the call and copies them back. The whole program shares one spooler, a
 * function-local static returned by system_spooler.
 */
#include "platform/spooler.hpp"

#include <windows.h>
#include <winspool.h>

#include <cstddef>

namespace velmorant::platform {

namespace {

// The portable records are the system's, byte for byte.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
// Because of these checks, callers can read the bytes that EnumPrintersW fills in as PrinterInfo4
// records.
static_assert(sizeof(PrinterInfo4) == sizeof(PRINTER_INFO_4W));
static_assert(offsetof(PrinterInfo4, printer_name) == offsetof(PRINTER_INFO_4W, pPrinterName));
static_assert(offsetof(PrinterInfo4, server_name) == offsetof(PRINTER_INFO_4W, pServerName));
static_assert(offsetof(PrinterInfo4, attributes) == offsetof(PRINTER_INFO_4W, Attributes));

// The spooler calls take non-const LPWSTR, so the const is cast away.
LPWSTR system_text(const char16_t* text) {
    return const_cast<LPWSTR>(reinterpret_cast<const wchar_t*>(text));
}

// The system's spooler; the local printers and the printer connections.
class WindowsSpooler final : public Spooler {
  public:
    bool get_default_printer(char16_t* buffer, std::uint32_t* size) override {
        // On entry size is the buffer's capacity in characters; on return it is what the call
        // reports, which is the size needed when the buffer is too small.
        DWORD count = *size;
        const BOOL found = GetDefaultPrinterW(reinterpret_cast<LPWSTR>(buffer), &count);
        *size = count;
        return found != FALSE;
    }

    bool enum_printers(std::uint8_t* buffer, std::uint32_t size, std::uint32_t* needed,
                       std::uint32_t* returned) override {
        DWORD needed_bytes = *needed;
        DWORD records = *returned;
        // Asks for level 4 records of the local printers and the printer connections; when size is
        // too small, needed tells how many bytes to allocate.
        const BOOL listed = EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                                          buffer, size, &needed_bytes, &records);
        *needed = needed_bytes;
        *returned = records;
        return listed != FALSE;
    }

    bool open_printer(const char16_t* name, PrinterHandle* handle) override {
        HANDLE printer = nullptr;
        // The handle is written back whether or not the open succeeded.
        const BOOL opened = OpenPrinterW(system_text(name), &printer, nullptr);
        *handle = printer;
        return opened != FALSE;
    }

    std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo1& document) override {
        DOC_INFO_1W info{system_text(document.document_name), system_text(document.output_file),
                         system_text(document.data_type)};
        // Returns the spooler's job number, which is 0 when the document could not be started.
        return StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info));
    }

    bool start_page_printer(PrinterHandle handle) override {
        return StartPagePrinter(handle) != FALSE;
    }

    bool write_printer(PrinterHandle handle, const std::uint8_t* data, std::uint32_t count,
                       std::uint32_t* written) override {
        DWORD taken = 0;
        // written receives the bytes the spooler took, which can be fewer than count.
        const BOOL wrote = WritePrinter(handle, const_cast<std::uint8_t*>(data), count, &taken);
        *written = taken;
        return wrote != FALSE;
    }

    bool end_page_printer(PrinterHandle handle) override { return EndPagePrinter(handle) != FALSE; }
    bool end_doc_printer(PrinterHandle handle) override { return EndDocPrinter(handle) != FALSE; }
    bool close_printer(PrinterHandle handle) override { return ClosePrinter(handle) != FALSE; }
};

}  // namespace

// A single spooler, made on first use and shared by every caller.
Spooler& system_spooler() {
    static WindowsSpooler spooler;
    return spooler;
}

}  // namespace velmorant::platform
