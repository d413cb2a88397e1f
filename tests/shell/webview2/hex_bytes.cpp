/*
 * Turns hex text into bytes, two digits per byte with the first as the high half, so "0aff" gives
 * 10 and 255. Odd length or any non-digit gives nothing, and empty text gives no bytes.
 */
#include "hex_bytes.hpp"

#include "base/hex_digit.hpp"

namespace velmorant::testing::stand_in {

std::optional<std::vector<std::uint8_t>> hex_to_bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = hex_digit_value(hex[i]);
        int low = hex_digit_value(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace velmorant::testing::stand_in
