/*
 * Encodes bytes as lowercase hexadecimal text, two digits per byte.
 */
#include "updater/hex_lower.hpp"

namespace velmorant::updater {

std::string hex_lower(std::span<const unsigned char> bytes) {
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        // For the byte 0xA7, the high half 0xA gives 'a' and the low half 7 gives '7', so the text
        // gains "a7".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 0x0f];
    }
    return text;
}

}  // namespace velmorant::updater
