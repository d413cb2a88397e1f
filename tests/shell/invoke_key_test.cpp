/*
 * Checks z85_encode against known vectors, and checks that make_invoke_key gives keys of 20
 * characters from the Z85 alphabet that differ from call to call.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/invoke_key.hpp"

namespace velmorant::shell {
namespace {

// Test vectors of the Z85 reference (ZeroMQ RFC 32 and its reference code).
TEST(Z85, EncodesReferenceVectors) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string text;
    };
    // Every 4 bytes become 5 characters: 8 bytes give 10 characters, 32 give 40, and no bytes give
    // an empty text.
    const Case cases[] = {
        {{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
        {{0x8E, 0x0B, 0xDD, 0x69, 0x76, 0x28, 0xB9, 0x1D, 0x8F, 0x24, 0x55,
          0x87, 0xEE, 0x95, 0xC5, 0xB0, 0x4D, 0x48, 0x96, 0x3F, 0x79, 0x25,
          0x98, 0x77, 0xB4, 0x9C, 0xD9, 0x06, 0x3A, 0xEA, 0xD3, 0xB7},
         "JTKVSB%%)wK0E.X)V>+}o?pNmC{O&4W4b!Ni{Lh6"},
        {{0x00, 0x00, 0x00, 0x00}, "00000"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(z85_encode(c.bytes), c.text);
    }
}

TEST(InvokeKey, IsTwentyZ85CharactersAndNewEveryTime) {
    const std::string alphabet =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
    std::set<std::string> seen;
    // All 50 keys must be distinct; any repeat would shrink the set below 50.
    for (int i = 0; i < 50; ++i) {
        std::string key = make_invoke_key();
        ASSERT_EQ(key.size(), 20u);
        EXPECT_EQ(key.find_first_not_of(alphabet), std::string::npos) << key;
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace velmorant::shell
