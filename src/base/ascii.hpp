#pragma once

namespace velmorant {

// ASCII character classes and case, whatever the C locale says. They take
// the `int` of a character, so that an end-of-input value (-1) and bytes
// beyond ASCII are simply outside every class.

constexpr bool is_ascii_digit(int c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_upper(int c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool is_ascii_lower(int c) {
    return c >= 'a' && c <= 'z';
}

constexpr bool is_ascii_alpha(int c) {
    return is_ascii_upper(c) || is_ascii_lower(c);
}

constexpr bool is_ascii_alphanumeric(int c) {
    return is_ascii_alpha(c) || is_ascii_digit(c);
}

// Tab, line feed, vertical tab, form feed, carriage return and space.
constexpr bool is_ascii_white_space(int c) {
    return (c >= '\t' && c <= '\r') || c == ' ';
}

// The lowercase form of an ASCII capital; any other character unchanged.
constexpr char ascii_lower(char c) {
    return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace velmorant
