// The spooler's calls on CUPS, each on a connection of its own to the
// server that the user's CUPS configuration names (CUPS_SERVER included):
//
//   get_default_printer  cupsGetNamedDest(NULL): the user's default
//                        destination (lpoptions, LPDEST/PRINTER, else the
//                        server's default)
//   enum_printers        IPP CUPS-Get-Printers: the server's queues, not
//                        the user's instances of them
//   open_printer         IPP Get-Printer-Attributes of the queue
//   start_doc_printer    cupsCreateJob (IPP Create-Job)
//   start_page_printer   cupsStartDocument (IPP Send-Document, format
//                        application/vnd.cups-raw, last document)
//   write_printer        cupsWriteRequestData
//   end_page_printer     nothing: a raw document has no pages
//   end_doc_printer      cupsFinishDocument; a job left without a document
//                        (page refused, nothing written, data cut off) is
//                        closed with IPP Close-Job, which ends it at once
//   close_printer        httpClose
#include <cups/cups.h>
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/utf16.hpp"
#include "platform/spooler.hpp"

namespace velmorant::platform {

namespace {

constexpr int CONNECT_TIMEOUT_MS = 30000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Response = std::unique_ptr<ipp_t, IppDelete>;

Connection connect() {
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   CONNECT_TIMEOUT_MS, nullptr));
}

bool succeeded() {
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

std::string queue_uri(const std::string& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.c_str());
    return uri;
}

ipp_t* request(ipp_op_t operation, const std::string& printer_uri) {
    ipp_t* ipp = ippNewRequest(operation);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri.c_str());
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return ipp;
}

// The queue names of the server, in its order.
std::vector<std::string> queue_names(http_t* http) {
    ipp_t* ipp = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    Response response(cupsDoRequest(http, ipp, "/"));
    std::vector<std::string> names;
    for (ipp_attribute_t* attribute =
             ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
         attribute != nullptr;
         attribute = ippFindNextAttribute(response.get(), "printer-name", IPP_TAG_NAME)) {
        names.emplace_back(ippGetString(attribute, 0, nullptr));
    }
    return names;
}

// A name as the system's spooler gives it: UTF-16, NUL included.
std::u16string system_text(const std::string& utf8) {
    return encode_utf16(utf8).value_or(u"") + u'\0';
}

// An open queue: its connection, and the job and document under way.
struct CupsPrinter {
    Connection http;
    std::string name;
    int job = 0;
    bool document = false;
};

CupsPrinter& printer(PrinterHandle handle) {
    return *static_cast<CupsPrinter*>(handle);
}

// Ends a job that holds no document now, instead of after the server's wait
// for more documents.
void close_job(CupsPrinter& open) {
    ipp_t* ipp = request(IPP_OP_CLOSE_JOB, queue_uri(open.name));
    ippAddInteger(ipp, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", open.job);
    Response(cupsDoRequest(open.http.get(), ipp, "/jobs/"));
}

class CupsSpooler final : public Spooler {
  public:
    bool get_default_printer(char16_t* buffer, std::uint32_t* size) override {
        Connection http = connect();
        cups_dest_t* destination = http ? cupsGetNamedDest(http.get(), nullptr, nullptr) : nullptr;
        if (destination == nullptr) {
            return false;
        }
        const std::u16string name = system_text(destination->name);
        cupsFreeDests(1, destination);
        if (buffer == nullptr || *size < name.size()) {
            *size = static_cast<std::uint32_t>(name.size());
            return false;
        }
        std::memcpy(buffer, name.data(), name.size() * sizeof(char16_t));
        return true;
    }

    bool enum_printers(std::uint8_t* buffer, std::uint32_t size, std::uint32_t* needed,
                       std::uint32_t* returned) override {
        Connection http = connect();
        if (!http) {
            return false;
        }
        std::vector<std::u16string> names;
        for (const auto& name : queue_names(http.get())) {
            names.push_back(system_text(name));
        }
        std::size_t total = names.size() * sizeof(PrinterInfo4);
        for (const auto& name : names) {
            total += name.size() * sizeof(char16_t);
        }
        *needed = static_cast<std::uint32_t>(total);
        if (buffer == nullptr || size < total) {
            return false;
        }
        write_records(buffer, names);
        *returned = static_cast<std::uint32_t>(names.size());
        return true;
    }

    bool open_printer(const char16_t* name, PrinterHandle* handle) override {
        auto open = std::make_unique<CupsPrinter>();
        open->name = decode_utf16_lossy(name);
        open->http = connect();
        if (!open->http || !names_a_queue(*open)) {
            return false;
        }
        *handle = open.release();
        return true;
    }

    std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo1& document) override {
        if (document.output_file != nullptr || std::u16string_view(document.data_type) != u"RAW") {
            return 0;
        }
        CupsPrinter& open = printer(handle);
        const std::string title = decode_utf16_lossy(document.document_name);
        open.job = cupsCreateJob(open.http.get(), open.name.c_str(), title.c_str(), 0, nullptr);
        return static_cast<std::uint32_t>(open.job);
    }

    bool start_page_printer(PrinterHandle handle) override {
        CupsPrinter& open = printer(handle);
        open.document = cupsStartDocument(open.http.get(), open.name.c_str(), open.job, nullptr,
                                          CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
        return open.document;
    }

    bool write_printer(PrinterHandle handle, const std::uint8_t* data, std::uint32_t count,
                       std::uint32_t* written) override {
        CupsPrinter& open = printer(handle);
        if (cupsWriteRequestData(open.http.get(), reinterpret_cast<const char*>(data), count) !=
            HTTP_STATUS_CONTINUE) {
            return false;
        }
        *written = count;
        return true;
    }

    bool end_page_printer(PrinterHandle) override { return true; }

    bool end_doc_printer(PrinterHandle handle) override {
        CupsPrinter& open = printer(handle);
        bool finished = false;
        if (open.document) {
            finished =
                cupsFinishDocument(open.http.get(), open.name.c_str()) <= IPP_STATUS_OK_CONFLICTING;
            open.document = false;
        }
        if (!finished) {
            close_job(open);
        }
        return finished;
    }

    bool close_printer(PrinterHandle handle) override {
        delete static_cast<CupsPrinter*>(handle);
        return true;
    }

  private:
    // Whether the server has a queue of exactly this name (in CUPS's own
    // comparison, without regard to case). The name must come back as the
    // queue's, so that no path or query in it can reach another.
    static bool names_a_queue(const CupsPrinter& open) {
        if (open.name.empty()) {
            return false;
        }
        ipp_t* ipp = request(IPP_OP_GET_PRINTER_ATTRIBUTES, queue_uri(open.name));
        ippAddString(ipp, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "printer-name");
        Response response(cupsDoRequest(open.http.get(), ipp, "/"));
        const char* found = ippGetString(
            ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME), 0, nullptr);
        return succeeded() && found != nullptr && strcasecmp(found, open.name.c_str()) == 0;
    }

    // The records first, each pointing at its text after them.
    static void write_records(std::uint8_t* buffer, const std::vector<std::u16string>& names) {
        std::uint8_t* text = buffer + names.size() * sizeof(PrinterInfo4);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const PrinterInfo4 record{reinterpret_cast<const char16_t*>(text), nullptr, 0};
            std::memcpy(buffer + i * sizeof(PrinterInfo4), &record, sizeof record);
            std::memcpy(text, names[i].data(), names[i].size() * sizeof(char16_t));
            text += names[i].size() * sizeof(char16_t);
        }
    }
};

}  // namespace

Spooler& system_spooler() {
    static CupsSpooler spooler;
    return spooler;
}

}  // namespace velmorant::platform
