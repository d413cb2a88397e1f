/*
 * Implements RecordingSpooler's calls. Each call logs its name in `calls` and answers from the
 * public fields. Through gtest expectations it also checks the two-step protocol: a size query
 * with a null buffer, then a fetch with exactly the answered size into a zero-filled buffer.
 * enum_printers keeps its last answer in reported_needed_ so that the following fetch can be
 * checked. The job calls log through record, which flags any handle other than the one
 * open_printer gives.
 */
#include "printing/recording_spooler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace velmorant::testing {

namespace {

// Bytes of a name including its terminator: u"ab" takes 3 * 2 = 6. A null name takes none.
std::size_t text_bytes(const char16_t* text) {
    return text == nullptr ? 0 : (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
}

// The buffers come zero-filled.
void expect_zero_filled(const void* buffer, std::size_t size, const char* call) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    EXPECT_TRUE(std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; }))
        << call << " was given a buffer that is not zero-filled";
}

}  // namespace

bool RecordingSpooler::get_default_printer(char16_t* buffer, std::uint32_t* size) {
    calls.push_back(buffer == nullptr ? "GetDefaultPrinterW(size)" : "GetDefaultPrinterW");
    // With no default, both the size query and the fetch fail, and *size is left alone.
    if (!default_printer) {
        return false;
    }
    // Units including the terminator: u"b" needs 2.
    const auto needed = static_cast<std::uint32_t>(default_printer->size() + 1);
    // The size query only reports the count and returns false; only a fetch can succeed.
    if (buffer == nullptr) {
        *size = needed;
        return false;
    }
    // The name is asked for with the count that the size query answered,
    // and a buffer of that many units.
    EXPECT_EQ(*size, needed) << "GetDefaultPrinterW was given another count than it answered";
    // A wrong count fails the test and is also refused, so no copy uses it.
    if (*size != needed) {
        return false;
    }
    expect_zero_filled(buffer, std::size_t{*size} * sizeof(char16_t), "GetDefaultPrinterW");
    // The failure comes after the zero-fill check, so a failing fetch still checks its buffer.
    if (default_name_fails) {
        return false;
    }
    // Copies the terminator too, filling exactly the answered units.
    std::memcpy(buffer, default_printer->c_str(), needed * sizeof(char16_t));
    return true;
}

bool RecordingSpooler::enum_printers(std::uint8_t* buffer, std::uint32_t size,
                                     std::uint32_t* needed, std::uint32_t* returned) {
    calls.push_back(buffer == nullptr ? "EnumPrintersW(size)" : "EnumPrintersW");
    // Records first, then the texts: u"b" and u"a" take 2 * sizeof(PrinterInfo4) + 4 + 4 bytes.
    std::size_t total = printers.size() * sizeof(platform::PrinterInfo4);
    for (const char16_t* name : printers) {
        total += text_bytes(name);
    }
    // Taken before it is overwritten: the answer of the previous call, normally the size query.
    const std::uint32_t answered = reported_needed_;
    *needed = size_query_reports_nothing ? 0 : static_cast<std::uint32_t>(total);
    // Updated on every call, the fetch included, so a repeated fetch is checked against the latest
    // answer.
    reported_needed_ = *needed;
    if (buffer == nullptr) {
        EXPECT_EQ(size, 0u) << "EnumPrintersW's size query was given a buffer size";
        return false;
    }
    // The buffer size is the byte count that the size query answered, not
    // the larger size of the buffer's whole words.
    EXPECT_EQ(size, answered) << "EnumPrintersW was given another size than it answered";
    if (size != answered) {
        return false;
    }
    expect_zero_filled(buffer, size, "EnumPrintersW");
    // With the size query answering 0 and printers listed, a fetch of size 0 lands here and fails.
    if (size < total || enumeration_fails) {
        return false;
    }
    // The texts at the end of the described buffer, as the system puts them.
    std::uint8_t* text = buffer + size - (total - printers.size() * sizeof(platform::PrinterInfo4));
    for (std::size_t i = 0; i < printers.size(); ++i) {
        // A null entry gets a record with a null name and uses no text bytes.
        const platform::PrinterInfo4 record{
            printers[i] ? reinterpret_cast<const char16_t*>(text) : nullptr, nullptr, 0};
        std::memcpy(buffer + i * sizeof record, &record, sizeof record);
        if (printers[i] != nullptr) {
            std::memcpy(text, printers[i], text_bytes(printers[i]));
            text += text_bytes(printers[i]);
        }
    }
    *returned = static_cast<std::uint32_t>(printers.size());
    return true;
}

// The name is kept before the failure check, so a failed open still shows what was asked for.
bool RecordingSpooler::open_printer(const char16_t* name, platform::PrinterHandle* handle) {
    calls.push_back("OpenPrinterW");
    opened_name = name;
    if (open_fails) {
        return false;
    }
    *handle = &handle_;
    return true;
}

std::uint32_t RecordingSpooler::start_doc_printer(platform::PrinterHandle handle,
                                                  const platform::DocInfo1& document) {
    record("StartDocPrinterW", handle);
    document_name = document.document_name;
    data_type = document.data_type;
    output_file_given = document.output_file != nullptr;
    // 0 reports failure; any success returns the same nonzero value.
    return start_doc_fails ? 0 : 7;
}

bool RecordingSpooler::start_page_printer(platform::PrinterHandle handle) {
    record("StartPagePrinter", handle);
    return !start_page_fails;
}

bool RecordingSpooler::write_printer(platform::PrinterHandle handle, const std::uint8_t* data,
                                     std::uint32_t count, std::uint32_t* written) {
    record("WritePrinter", handle);
    const std::size_t call = write_counts.size();
    write_counts.push_back(count);
    // write_takes[call] overrides the count for that call: with {0}, the first write succeeds
    // having taken nothing.
    std::int64_t takes = call < write_takes.size() ? write_takes[call] : count;
    // A negative take fails the write; its count is still logged, but no byte is received.
    if (takes < 0) {
        return false;
    }
    // Only the bytes taken are appended, so `received` shows what the job really handed over.
    received.insert(received.end(), data, data + takes);
    *written = static_cast<std::uint32_t>(takes);
    return true;
}

bool RecordingSpooler::end_page_printer(platform::PrinterHandle handle) {
    record("EndPagePrinter", handle);
    return true;
}

bool RecordingSpooler::end_doc_printer(platform::PrinterHandle handle) {
    record("EndDocPrinter", handle);
    return true;
}

bool RecordingSpooler::close_printer(platform::PrinterHandle handle) {
    record("ClosePrinter", handle);
    return true;
}

void RecordingSpooler::record(const char* call, platform::PrinterHandle handle) {
    calls.push_back(handle == &handle_ ? call : std::string(call) + " on a foreign handle");
}

}  // namespace velmorant::testing
