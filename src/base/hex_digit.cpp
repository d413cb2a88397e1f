/*
 * Writes bytes as lowercase hex, high half first, two digits each: {0x0A, 0xFF} gives "0aff".
 */
#include "base/hex_digit.hpp"

namespace velmorant {

std::string hex_lower(std::span<const unsigned char> bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        text += hex_digit_lower(byte >> 4);
        text += hex_digit_lower(byte);
    }
    return text;
}

}  // namespace velmorant
