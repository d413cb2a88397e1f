/*
 * Checks hex_lower: two lowercase digits per byte, in input order, and empty input gives empty
 * text.
 */
#include "base/hex_digit.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmorant {
namespace {

TEST(HexLower, TwoLowercaseDigitsPerByteInOrder) {
    EXPECT_EQ(hex_lower({}), "");
    const std::vector<unsigned char> bytes = {0x00, 0x0f, 0x10, 0xab, 0xcd, 0xef, 0xff};
    EXPECT_EQ(hex_lower(bytes), "000f10abcdefff");
}

}  // namespace
}  // namespace velmorant
