#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velmorant::testing::stand_in {

// Bytes travel on the control channel as hexadecimal text; the stand-in
// writes them with `hex_lower`.
std::optional<std::vector<std::uint8_t>> hex_to_bytes(std::string_view hex);

}  // namespace velmorant::testing::stand_in
