#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "platform/spooler.hpp"

namespace velmorant::printing {

// One printer of the list that `list_printers` answers.
struct PrinterEntry {
    std::string name;
    bool is_default = false;

    friend bool operator==(const PrinterEntry&, const PrinterEntry&) = default;
};

// The decoded name of each of the first `returned` level-4 records at the
// start of `buffer`, in record order; records whose name is null or decodes
// to nothing are skipped. Records that would reach past the buffer are not
// read.
std::vector<std::string> printer_names(std::span<const std::uint8_t> buffer,
                                       std::uint32_t returned);

// Orders the names by their full lowercase form, compared code point by code
// point (as UTF-8 bytes compare); names with equal keys keep their order.
void sort_printer_names(std::vector<std::string>& names);

// The spooler's printers in sorted order, the default printer marked where
// its name equals an entry's exactly; or the failure text.
Result<std::vector<PrinterEntry>> collect_printers(platform::Spooler& spooler);

}  // namespace velmorant::printing
