#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velmorant::platform {

// Fills `out` from the system's random source; a failure is a fatal stop.
void fill_random(std::span<std::uint8_t> out);

}  // namespace velmorant::platform
