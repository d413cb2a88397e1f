/*
 * Parses whole-string IPv4 and IPv6 address literals into their bytes in network order.
 * read_ipv4_literal splits on dots and checks each part with read_decimal_byte. read_ipv6_literal
 * splits once, at the first "::", and reads each side with read_groups into a Groups accumulator.
 * It then lays the head groups at the front of eight and the tail groups at the back, with zeros
 * between. read_groups calls read_ipv4_literal for a dotted last piece, so the IPv6 reader depends
 * on the IPv4 one.
 */
#include "printing/ip_literal.hpp"

#include <algorithm>

#include "base/ascii.hpp"
#include "base/hex_digit.hpp"

namespace velmorant::printing {

namespace {

std::optional<std::uint8_t> read_decimal_byte(std::string_view digits) {
    // Refuses an empty part, more than three digits and a leading zero: "0" passes, while "01" and
    // "00" fail.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : digits) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // Three digits can reach 999, so "256" reads as 256 and is refused here.
    if (value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

std::optional<std::uint16_t> read_hex_group(std::string_view digits) {
    // Four hex digits at most keep the value at or below 0xffff, so the cast below never
    // truncates.
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (char c : digits) {
        int digit = hex_digit_value(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<std::uint16_t>(value);
}

// The 16-bit groups of an IPv6 address, as far as they are read.
struct Groups {
    std::array<std::uint16_t, 8> values{};
    std::size_t count = 0;

    bool add(std::uint16_t value) {
        // A ninth group is refused rather than written, so an address with too many groups fails
        // in read_groups.
        if (count == values.size()) {
            return false;
        }
        values[count++] = value;
        return true;
    }
};

// Reads the colon-separated groups of one side of "::" (or of the whole
// address) into `groups`. Only the last group of the address may be a dotted
// IPv4 address, which fills two groups.
bool read_groups(std::string_view side, bool may_end_in_ipv4, Groups& groups) {
    // An empty side is what a leading or trailing "::" leaves; "::1" has an empty head, which adds
    // no group.
    if (side.empty()) {
        return true;
    }
    while (true) {
        std::size_t colon = side.find(':');
        std::string_view piece = side.substr(0, colon);
        if (colon == std::string_view::npos && may_end_in_ipv4 &&
            piece.find('.') != std::string_view::npos) {
            auto v4 = read_ipv4_literal(piece);
            return v4 && groups.add(static_cast<std::uint16_t>((*v4)[0] << 8 | (*v4)[1])) &&
                   groups.add(static_cast<std::uint16_t>((*v4)[2] << 8 | (*v4)[3]));
        }
        auto group = read_hex_group(piece);
        if (!group || !groups.add(*group)) {
            return false;
        }
        if (colon == std::string_view::npos) {
            return true;
        }
        side.remove_prefix(colon + 1);
    }
}

}  // namespace

std::optional<std::array<std::uint8_t, 4>> read_ipv4_literal(std::string_view text) {
    std::array<std::uint8_t, 4> address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        std::size_t dot = text.find('.');
        bool last = i + 1 == address.size();
        // A dot must follow each of the first three parts and none may follow the fourth, so
        // "1.2.3" and "1.2.3.4.5" both fail.
        if ((dot == std::string_view::npos) != last) {
            return std::nullopt;
        }
        auto part = read_decimal_byte(text.substr(0, dot));
        if (!part) {
            return std::nullopt;
        }
        address[i] = *part;
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return address;
}

std::optional<std::array<std::uint8_t, 16>> read_ipv6_literal(std::string_view text) {
    Groups head;
    Groups tail;
    // Only the first "::" splits. A second one leaves an empty piece in the tail ("1::2::3" gives
    // ":3"), which read_hex_group refuses.
    std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        // Without "::", all eight groups must be spelled out.
        if (!read_groups(text, true, head) || head.count != head.values.size()) {
            return std::nullopt;
        }
    } else if (!read_groups(text.substr(0, gap), false, head) ||
               !read_groups(text.substr(gap + 2), true, tail) ||
               head.count + tail.count >= head.values.size()) {
        // "::" stands for at least one group of zeros.
        return std::nullopt;
    }
    std::array<std::uint16_t, 8> groups{};
    std::copy_n(head.values.begin(), head.count, groups.begin());
    // Tail groups go at the end: "1::2" puts 1 in the head and 2 in the tail, giving
    // 1,0,0,0,0,0,0,2.
    std::copy_n(tail.values.begin(), tail.count, groups.end() - tail.count);
    std::array<std::uint8_t, 16> address{};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Each group is stored high byte first: 0x0102 becomes 0x01, 0x02.
        address[2 * i] = static_cast<std::uint8_t>(groups[i] >> 8);
        address[2 * i + 1] = static_cast<std::uint8_t>(groups[i] & 0xff);
    }
    return address;
}

}  // namespace velmorant::printing
