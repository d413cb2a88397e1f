/*
 * Checks the icon pixel helpers. icon_dimension replaces a system metric below one with 32.
 * has_alpha looks for a nonzero fourth byte among whole four-byte pixels. finish_icon_pixels swaps
 * the first and third bytes of each whole pixel. When the colour has no alpha, it also fills the
 * fourth byte from the mask: 255 where a mask pixel's first byte is zero and 0 where that byte is
 * set. Pixels past a short mask, or with no mask at all, keep an alpha of zero.
 */
#include "platform/window_icon.hpp"

#include <gtest/gtest.h>

namespace velmorant::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WindowIcon, SystemSizesBelowOneFallBackTo32) {
    const std::pair<int, std::uint32_t> cases[] = {
        {-5, 32}, {0, 32}, {1, 1}, {16, 16}, {32, 32}, {48, 48},
    };
    for (auto [metric, expected] : cases) {
        EXPECT_EQ(icon_dimension(metric), expected) << metric;
    }
}

TEST(WindowIcon, AlphaCountsOnlyTheFourthByteOfWholePixels) {
    EXPECT_FALSE(has_alpha({}));
    EXPECT_FALSE(has_alpha({9, 9, 9, 0, 9, 9, 9, 0}));
    EXPECT_TRUE(has_alpha({9, 9, 9, 0, 9, 9, 9, 1}));
    EXPECT_FALSE(has_alpha({9, 9, 9, 0, 0, 0, 0}));
}

TEST(WindowIcon, KeepsItsOwnAlphaAndOnlySwapsBlueAndRed) {
    Bytes colour = {1, 2, 3, 0, 4, 5, 6, 128};
    Bytes mask = {255, 255, 255, 255, 0, 0, 0, 0};
    // The second pixel has alpha 128, so the mask is ignored even where it marks pixels
    // transparent.
    finish_icon_pixels(colour, &mask);
    EXPECT_EQ(colour, (Bytes{3, 2, 1, 0, 6, 5, 4, 128}));
}

TEST(WindowIcon, WithoutAlphaTakesOpacityFromTheMask) {
    Bytes colour = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
    // Only the first byte of a mask pixel counts; set means transparent.
    Bytes mask = {0, 255, 255, 255, 255, 0, 0, 0, 1, 0, 0, 0};
    finish_icon_pixels(colour, &mask);
    // First pixel: mask byte 0 gives 255 although its other bytes are 255. Second: 255 gives 0.
    // Third: 1 gives 0.
    EXPECT_EQ(colour, (Bytes{3, 2, 1, 255, 6, 5, 4, 0, 9, 8, 7, 0}));
}

TEST(WindowIcon, WithoutAlphaOrMaskOnlySwapsBlueAndRed) {
    Bytes colour = {1, 2, 3, 0};
    finish_icon_pixels(colour, nullptr);
    EXPECT_EQ(colour, (Bytes{3, 2, 1, 0}));
}

TEST(WindowIcon, AShorterMaskLeavesTheRemainingPixelsWithoutAlpha) {
    Bytes colour = {1, 2, 3, 0, 4, 5, 6, 0};
    Bytes mask = {0, 0, 0, 0, 7, 7};
    finish_icon_pixels(colour, &mask);
    EXPECT_EQ(colour, (Bytes{3, 2, 1, 255, 6, 5, 4, 0}));
}

TEST(WindowIcon, LeavesATrailingPartialPixelUntouched) {
    Bytes colour = {1, 2, 3, 0, 4, 5, 6};
    Bytes mask = {0, 0, 0, 0, 0, 0, 0, 0};
    finish_icon_pixels(colour, &mask);
    // The leftover seventh byte is neither swapped nor given alpha.
    EXPECT_EQ(colour, (Bytes{3, 2, 1, 255, 4, 5, 6}));
}

}  // namespace
}  // namespace velmorant::platform
