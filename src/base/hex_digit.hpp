#pragma once

#include <span>
#include <string>

#include "base/ascii.hpp"

namespace velmorant {

// The value of one hexadecimal digit in either case, or -1.
constexpr int hex_digit_value(int c) {
    if (is_ascii_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The digit of the low four bits of `value`, with lowercase or capital
// letters.
constexpr char hex_digit_lower(unsigned value) {
    return "0123456789abcdef"[value & 0xF];
}

constexpr char hex_digit_upper(unsigned value) {
    return "0123456789ABCDEF"[value & 0xF];
}

// Two lowercase hexadecimal digits per byte, high half first, bytes in order.
std::string hex_lower(std::span<const unsigned char> bytes);

}  // namespace velmorant
