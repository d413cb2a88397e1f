#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmorant::printing {

// The four bytes of `text` when the whole of it is a dotted-decimal IPv4
// address: four numbers of one to three digits, each at most 255, without a
// leading zero (0 alone excepted), between single dots.
std::optional<std::array<std::uint8_t, 4>> read_ipv4_literal(std::string_view text);

// The sixteen bytes of `text` when the whole of it is an IPv6 address in its
// standard text form: up to eight groups of one to four hex digits, at most
// one "::", and optionally a dotted IPv4 address as the last 32 bits. No
// brackets, no zone index.
std::optional<std::array<std::uint8_t, 16>> read_ipv6_literal(std::string_view text);

}  // namespace velmorant::printing
