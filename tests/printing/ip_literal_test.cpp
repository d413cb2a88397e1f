/*
 * Table tests for read_ipv4_literal and read_ipv6_literal: each text yields either the exact
 * address bytes or nullopt. The IPv4 reader accepts only four dotted decimal numbers from 0 to
 * 255, with no leading zeros, signs, hex, shortened forms or surrounding text. The IPv6 reader
 * accepts the colon form with at most one "::", hex groups of up to four digits in either case and
 * an optional dotted IPv4 tail, and refuses brackets, zone suffixes and any extra character.
 */
#include "printing/ip_literal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmorant::printing {
namespace {

using V4 = std::array<std::uint8_t, 4>;
using V6 = std::array<std::uint8_t, 16>;

TEST(Ipv4Literal, ReadsOnlyFourStrictDecimalNumbers) {
    struct Case {
        std::string_view text;
        std::optional<V4> address;
    };
    const Case cases[] = {
        {"127.0.0.1", V4{127, 0, 0, 1}},
        {"0.0.0.0", V4{0, 0, 0, 0}},
        {"255.255.255.255", V4{255, 255, 255, 255}},
        {"192.0.2.10", V4{192, 0, 2, 10}},
        {"192.168.001.5", std::nullopt},  // leading zero
        {"192.168.00.5", std::nullopt},
        {"256.0.0.1", std::nullopt},
        {"1.2.3.1000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {".1.2.3.4", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.4:9100", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"127.1", std::nullopt},
        {"2130706433", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"", std::nullopt},
        {std::string_view("1.2.3.4\0", 8), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(read_ipv4_literal(c.text), c.address);
    }
}

TEST(Ipv6Literal, ReadsTheStandardTextFormOnly) {
    const V6 loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const V6 documentation{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5};
    const V6 full{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8};
    // The ::ffff: prefix followed by the four IPv4 bytes.
    const V6 mapped{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 0, 2, 1};
    struct Case {
        std::string_view text;
        std::optional<V6> address;
    };
    const Case cases[] = {
        {"::1", loopback},
        {"0:0:0:0:0:0:0:1", loopback},
        {"::", V6{}},
        {"2001:db8::5", documentation},
        {"2001:DB8:0:0::5", documentation},
        {"2001:0db8:0000::0005", documentation},
        {"1:2:3:4:5:6:7:8", full},
        {"1:2:3:4:5:6:7::", V6{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 0}},
        {"::2:3:4:5:6:7:8", V6{0, 0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
        {"::ffff:192.0.2.1", mapped},
        {"0:0:0:0:0:ffff:192.0.2.1", mapped},
        {"::192.0.2.1", V6{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 192, 0, 2, 1}},
        {"[::1]", std::nullopt},
        {"[2001:db8::5]", std::nullopt},
        {"fe80::1%eth0", std::nullopt},
        {"fe80::1%1", std::nullopt},
        {"1:2:3:4:5:6:7", std::nullopt},
        {"1:2:3:4:5:6:7:8:9", std::nullopt},
        {"1:2:3:4:5:6:7:8::", std::nullopt},
        {"::1:2:3:4:5:6:7:8", std::nullopt},
        {"1::2::3", std::nullopt},
        {":::", std::nullopt},
        {":1::", std::nullopt},
        {"1::2:", std::nullopt},
        {":1:2:3:4:5:6:7", std::nullopt},
        {"12345::", std::nullopt},
        {"g::1", std::nullopt},
        {"::ffff:192.0.02.1", std::nullopt},
        {"::ffff:256.0.2.1", std::nullopt},
        {"1.2.3.4::", std::nullopt},
        {"::1.2.3.4:5", std::nullopt},
        {"1:2:3:4:5:6:7:1.2.3.4", std::nullopt},
        {"1:2:3:4:5:6:1.2.3.4", V6{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 1, 2, 3, 4}},
        {" ::1", std::nullopt},
        {"::1 ", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {"127.0.0.1", std::nullopt},
        {std::string_view("::1\0", 4), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(read_ipv6_literal(c.text), c.address);
    }
}

}  // namespace
}  // namespace velmorant::printing
