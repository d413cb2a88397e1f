#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmorant::platform {
namespace {

// Wine has no ProcessPrng, so there this runs the BCryptGenRandom path.
TEST(RandomBytes, FillEveryByteAndDifferEachTime) {
    std::vector<std::uint8_t> first(1 << 16, 0);
    std::vector<std::uint8_t> second(1 << 16, 0);
    platform::fill_random(first);
    platform::fill_random(second);
    EXPECT_NE(first, second);
    // A run of 64 zero bytes has a chance of 2^-512: it means unfilled memory.
    for (std::size_t offset = 0; offset < first.size(); offset += 64) {
        auto begin = first.begin() + static_cast<std::ptrdiff_t>(offset);
        EXPECT_TRUE(std::any_of(begin, begin + 64, [](std::uint8_t b) { return b != 0; }))
            << offset;
    }
    platform::fill_random({});
}

}  // namespace
}  // namespace velmorant::platform
