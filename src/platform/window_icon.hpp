#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velmorant::platform {

// Pixels as red, green, blue, alpha; rows top to bottom.
struct WindowIcon {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The icon size to ask the system for: a reported size below 1 becomes 32.
std::uint32_t icon_dimension(int system_metric);

// Turns the blue-green-red-x pixels of an icon's colour bitmap into RGBA.
// When no pixel carries alpha, alpha comes from the mask bitmap (also 4 bytes
// a pixel): opaque where the mask's first byte is 0, transparent elsewhere.
void finish_icon_pixels(std::vector<std::uint8_t>& colour, const std::vector<std::uint8_t>* mask);

// Swaps the first and third byte of each whole pixel: blue-green-red-x to
// RGBA and back.
void swap_blue_and_red(std::span<std::uint8_t> pixels);

// True when any whole pixel has a non-zero fourth byte.
bool has_alpha(const std::vector<std::uint8_t>& bgra);

}  // namespace velmorant::platform
