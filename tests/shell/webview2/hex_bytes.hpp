#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant::testing::stand_in {

// Bytes travel on the control channel as lowercase hexadecimal text.
std::string bytes_to_hex(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> hex_to_bytes(std::string_view hex);

}  // namespace velmorant::testing::stand_in
