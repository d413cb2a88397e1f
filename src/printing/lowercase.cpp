/*
 * Maps UTF-32 text to its full lowercase form, using sorted tables from the included file.
 * full_lowercase walks the text once. Capital sigma goes through is_final_sigma, which looks
 * backward and forward past case-ignorable code points. Every other code point goes through
 * append_lowercase. The lookups binary-search, so each table must be sorted by code point and the
 * ranges must be sorted and disjoint.
 */
#include "printing/lowercase.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

namespace velmorant::printing {

namespace {

struct LowercasePair {
    char32_t code_point;
    char32_t lowercase;
};

struct LowercaseSequence {
    char32_t code_point;
    std::uint8_t length;
    // Only the first `length` entries are appended.
    char32_t lowercase[3];
};

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "lowercase_table.inc"

constexpr char32_t CAPITAL_SIGMA = 0x3A3;
constexpr char32_t SMALL_SIGMA = 0x3C3;
constexpr char32_t FINAL_SIGMA = 0x3C2;

bool in_ranges(std::span<const CodePointRange> ranges, char32_t code_point) {
    auto after =
        std::upper_bound(ranges.begin(), ranges.end(), code_point,
                         [](char32_t c, const CodePointRange& range) { return c < range.first; });
    // upper_bound finds the first range that starts after the code point, so the range before it
    // is the only one that can hold it. A code point below every range stops at begin and fails.
    return after != ranges.begin() && code_point <= std::prev(after)->last;
}

template <typename Entry>
const Entry* find_entry(std::span<const Entry> table, char32_t code_point) {
    auto found =
        std::lower_bound(table.begin(), table.end(), code_point,
                         [](const Entry& entry, char32_t c) { return entry.code_point < c; });
    return found != table.end() && found->code_point == code_point ? &*found : nullptr;
}

// Whether the first code point in [begin, end) that is not case-ignorable is
// cased. A code point that is both counts as case-ignorable, as the common
// implementations of the condition read it.
template <typename Iterator>
bool cased_after_ignorables(Iterator begin, Iterator end) {
    auto found = std::find_if(begin, end, [](char32_t c) { return !in_ranges(CASE_IGNORABLE, c); });
    return found != end && in_ranges(CASED, *found);
}

bool is_final_sigma(std::u32string_view text, std::size_t at) {
    // The reverse iterator set text.size() - at from the end starts at the code point just before
    // `at`. The backward scan therefore runs from the nearest code point to the start of the text,
    // and the forward scan covers everything after the sigma.
    return cased_after_ignorables(text.rbegin() + static_cast<std::ptrdiff_t>(text.size() - at),
                                  text.rend()) &&
           !cased_after_ignorables(text.begin() + static_cast<std::ptrdiff_t>(at + 1), text.end());
}

void append_lowercase(char32_t code_point, std::u32string& out) {
    // The sequence table is checked first, so a code point listed in both tables gets its
    // multi-code-point form.
    if (const auto* several = find_entry<LowercaseSequence>(SEVERAL_LOWERCASE, code_point)) {
        out.append(several->lowercase, several->length);
    } else if (const auto* single = find_entry<LowercasePair>(SINGLE_LOWERCASE, code_point)) {
        out.push_back(single->lowercase);
    } else {
        out.push_back(code_point);
    }
}

}  // namespace

std::u32string full_lowercase(std::u32string_view text) {
    std::u32string out;
    // Most mappings keep the length; a longer result just grows the string.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == CAPITAL_SIGMA) {
            out.push_back(is_final_sigma(text, i) ? FINAL_SIGMA : SMALL_SIGMA);
        } else {
            append_lowercase(text[i], out);
        }
    }
    return out;
}

}  // namespace velmorant::printing
