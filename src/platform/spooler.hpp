#pragma once

#include <cstdint>

namespace velmorant::platform {

// An open printer of the spooler; null before it is opened.
using PrinterHandle = void*;

// One record of the printer enumeration, laid out as the system's level-4
// printer record, so that the records sit in the enumeration buffer as the
// system writes them. Only the name is read; it may be null.
struct PrinterInfo4 {
    const char16_t* printer_name;
    const char16_t* server_name;
    std::uint32_t attributes;
};

// The document of a job (the system's level-1 document record). The texts
// are NUL-terminated UTF-16; no output file sends the job to the queue's
// own port.
struct DocInfo1 {
    const char16_t* document_name;
    const char16_t* output_file;
    const char16_t* data_type;
};

// The print spooler, by the calls of the system's spooler interface, with
// their meaning and their results: true or nonzero for success. Every call
// blocks for as long as the spooler takes. The implementations are the
// system's spooler on Windows and CUPS on Linux; tests substitute a
// recording one.
class Spooler {
  public:
    virtual ~Spooler() = default;

    // The default printer's name into `buffer`, NUL included. `size` counts
    // UTF-16 units, NUL included: on entry the buffer's size; when the
    // buffer is null or too small, the call fails and sets it to the size
    // needed. With no default printer the call fails and leaves it.
    virtual bool get_default_printer(char16_t* buffer, std::uint32_t* size) = 0;

    // The local printers and printer connections, as level-4 records at the
    // start of `buffer` (`size` bytes), their texts after them. `needed`
    // receives the bytes that the whole answer takes, `returned` the number
    // of records written. A null or too small buffer fails the call.
    virtual bool enum_printers(std::uint8_t* buffer, std::uint32_t size, std::uint32_t* needed,
                               std::uint32_t* returned) = 0;

    // Opens the queue named by the NUL-terminated `name`.
    virtual bool open_printer(const char16_t* name, PrinterHandle* handle) = 0;
    // Starts a job of one document; its job number, 0 on failure.
    virtual std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo1& document) = 0;
    virtual bool start_page_printer(PrinterHandle handle) = 0;
    // Hands `count` bytes to the job; `written` receives how many it took.
    virtual bool write_printer(PrinterHandle handle, const std::uint8_t* data, std::uint32_t count,
                               std::uint32_t* written) = 0;
    virtual bool end_page_printer(PrinterHandle handle) = 0;
    virtual bool end_doc_printer(PrinterHandle handle) = 0;
    virtual bool close_printer(PrinterHandle handle) = 0;
};

// The system's spooler, shared by every caller; its calls may run side by
// side on several threads.
Spooler& system_spooler();

}  // namespace velmorant::platform
