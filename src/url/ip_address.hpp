#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmorant::url {

using Ipv6Address = std::array<std::uint16_t, 8>;

// The Standard's IPv4 parser, with its decimal, octal ("0" prefix) and hex
// ("0x" prefix) parts and its shortened forms ("127.1"); none on failure.
std::optional<std::uint32_t> parse_ipv4(std::string_view input);
// True when the last label of a domain is a number, so that the domain must
// be read as an IPv4 address.
bool ends_in_number(std::string_view domain);
std::string serialize_ipv4(std::uint32_t address);

// The text between the brackets; none on failure.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);
// Lower-case hex, the first longest run of two or more zero pieces as "::".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace velmorant::url
