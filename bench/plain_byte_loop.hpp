#pragma once

// The baseline of a receipt's decoding: a plain hand-written loop over the
// digits and commas after "bytes":[ up to the closing bracket, checking
// nothing. Its output has room reserved as the project's decode reserves it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmorant::bench {

inline std::vector<std::uint8_t> plain_byte_loop(std::string_view text) {
    constexpr std::string_view start = "\"bytes\":[";
    std::vector<std::uint8_t> bytes;
    std::size_t i = text.find(start);
    if (i == std::string_view::npos) {
        return bytes;
    }
    i += start.size();
    bytes.reserve((text.size() - i) / 2 + 1);
    const std::size_t first = i;
    unsigned value = 0;
    for (; i < text.size() && text[i] != ']'; ++i) {
        if (text[i] == ',') {
            bytes.push_back(static_cast<std::uint8_t>(value));
            value = 0;
        } else {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
    }
    if (i > first) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

}  // namespace velmorant::bench
