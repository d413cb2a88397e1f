#include "printing/printer_list.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "base/utf16.hpp"
#include "base/utf8_decode.hpp"
#include "printing/lowercase.hpp"

namespace velmorant::printing {

namespace {

using platform::PrinterInfo4;

// The default printer's name: asked for its size first, then for the name,
// once; none when either call gives nothing.
std::optional<std::string> default_printer_name(platform::Spooler& spooler) {
    std::uint32_t size = 0;
    (void)spooler.get_default_printer(nullptr, &size);
    if (size == 0) {
        return std::nullopt;
    }
    std::u16string buffer(size, u'\0');
    if (!spooler.get_default_printer(buffer.data(), &size)) {
        return std::nullopt;
    }
    return decode_utf16_lossy(buffer);
}

// The enumeration buffer: whole 64-bit words, so that its records are
// aligned, at least `needed` bytes.
std::vector<std::uint64_t> enumeration_buffer(std::uint32_t needed) {
    return std::vector<std::uint64_t>((std::size_t{needed} + 7) / 8, 0);
}

}  // namespace

std::vector<std::string> printer_names(std::span<const std::uint8_t> buffer,
                                       std::uint32_t returned) {
    const std::size_t count = std::min<std::size_t>(returned, buffer.size() / sizeof(PrinterInfo4));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        PrinterInfo4 record;
        std::memcpy(&record, buffer.data() + i * sizeof(PrinterInfo4), sizeof record);
        if (record.printer_name == nullptr) {
            continue;
        }
        std::string name = decode_utf16_lossy(record.printer_name);
        if (!name.empty()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

void sort_printer_names(std::vector<std::string>& names) {
    // Keys once per name. The names come from the lossy decoder and are
    // valid UTF-8; text that is not would sort as an empty key.
    std::vector<std::pair<std::u32string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names) {
        keyed.emplace_back(full_lowercase(decode_utf8(name).value_or(U"")), std::move(name));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
}

Result<std::vector<PrinterEntry>> collect_printers(platform::Spooler& spooler) {
    const std::optional<std::string> default_name = default_printer_name(spooler);
    std::uint32_t needed = 0;
    std::uint32_t returned = 0;
    (void)spooler.enum_printers(nullptr, 0, &needed, &returned);
    if (needed == 0) {
        return std::vector<PrinterEntry>{};
    }
    auto words = enumeration_buffer(needed);
    auto* bytes = reinterpret_cast<std::uint8_t*>(words.data());
    if (!spooler.enum_printers(bytes, needed, &needed, &returned)) {
        return fail("Impossible de lister les imprimantes Windows.");
    }
    std::vector<std::string> names = printer_names({bytes, words.size() * 8}, returned);
    sort_printer_names(names);
    std::vector<PrinterEntry> entries;
    entries.reserve(names.size());
    for (auto& name : names) {
        const bool is_default = default_name == name;
        entries.push_back({std::move(name), is_default});
    }
    return entries;
}

}  // namespace velmorant::printing
