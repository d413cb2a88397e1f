#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/spooler.hpp"

namespace velmorant::testing {

// A spooler that answers as it is told and records every call by the name
// of the system's function, with what the job received. A buffer size or
// count other than the one it answered fails the test.
class RecordingSpooler final : public platform::Spooler {
  public:
    // What it answers.
    std::optional<std::u16string> default_printer;
    bool default_name_fails = false;
    // A null entry is a record without a name.
    std::vector<const char16_t*> printers;
    bool size_query_reports_nothing = false;
    bool enumeration_fails = false;
    bool open_fails = false;
    bool start_doc_fails = false;
    bool start_page_fails = false;
    // How many bytes write number i (from 0) takes, when it is listed here;
    // every other write takes all it is given. A write listed with -1
    // returns FALSE.
    std::vector<std::int64_t> write_takes;

    // What it saw.
    std::vector<std::string> calls;
    std::u16string opened_name;
    std::u16string document_name;
    std::u16string data_type;
    bool output_file_given = false;
    std::vector<std::uint32_t> write_counts;
    std::vector<std::uint8_t> received;

    bool get_default_printer(char16_t* buffer, std::uint32_t* size) override;
    bool enum_printers(std::uint8_t* buffer, std::uint32_t size, std::uint32_t* needed,
                       std::uint32_t* returned) override;
    bool open_printer(const char16_t* name, platform::PrinterHandle* handle) override;
    std::uint32_t start_doc_printer(platform::PrinterHandle handle,
                                    const platform::DocInfo1& document) override;
    bool start_page_printer(platform::PrinterHandle handle) override;
    bool write_printer(platform::PrinterHandle handle, const std::uint8_t* data,
                       std::uint32_t count, std::uint32_t* written) override;
    bool end_page_printer(platform::PrinterHandle handle) override;
    bool end_doc_printer(platform::PrinterHandle handle) override;
    bool close_printer(platform::PrinterHandle handle) override;

  private:
    // Calls on a handle other than the one it gave are recorded as faults.
    void record(const char* call, platform::PrinterHandle handle);

    int handle_ = 0;
    // The byte count that the last enumeration answered.
    std::uint32_t reported_needed_ = 0;
};

}  // namespace velmorant::testing
