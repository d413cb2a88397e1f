/*
 * Turns an icon's colour bitmap from blue-green-red-x bytes into RGBA and picks the icon size to
 * ask the system for. finish_icon_pixels tests the colour bitmap's fourth bytes first, fills them
 * from the mask only when all are zero, and swaps blue and red last. Bytes past the last whole
 * four-byte pixel are never read or changed.
 */
#include "platform/window_icon.hpp"

#include <algorithm>
#include <utility>

namespace velmorant::platform {

namespace {

constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr std::uint32_t FALLBACK_ICON_SIZE = 32;

std::size_t whole_pixels(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() / BYTES_PER_PIXEL;
}

// The icon mask marks transparent pixels with set bits.
void take_alpha_from_mask(std::vector<std::uint8_t>& colour,
                          const std::vector<std::uint8_t>& mask) {
    // A mask shorter than the colour bitmap leaves the remaining pixels with the zero alpha they
    // already had.
    std::size_t count = std::min(whole_pixels(colour), whole_pixels(mask));
    for (std::size_t i = 0; i < count; ++i) {
        bool transparent = mask[i * BYTES_PER_PIXEL] != 0;
        colour[i * BYTES_PER_PIXEL + 3] = transparent ? 0 : 255;
    }
}

}  // namespace

void swap_blue_and_red(std::span<std::uint8_t> pixels) {
    for (std::size_t at = 0; at + BYTES_PER_PIXEL <= pixels.size(); at += BYTES_PER_PIXEL) {
        std::swap(pixels[at], pixels[at + 2]);
    }
}

std::uint32_t icon_dimension(int system_metric) {
    // For example 0 or -5 gives 32, while 48 stays 48.
    return system_metric < 1 ? FALLBACK_ICON_SIZE : static_cast<std::uint32_t>(system_metric);
}

bool has_alpha(const std::vector<std::uint8_t>& bgra) {
    std::size_t count = whole_pixels(bgra);
    for (std::size_t i = 0; i < count; ++i) {
        if (bgra[i * BYTES_PER_PIXEL + 3] != 0) {
            return true;
        }
    }
    return false;
}

void finish_icon_pixels(std::vector<std::uint8_t>& colour, const std::vector<std::uint8_t>* mask) {
    if (!has_alpha(colour) && mask != nullptr) {
        take_alpha_from_mask(colour, *mask);
    }
    swap_blue_and_red(colour);
}

}  // namespace velmorant::platform
