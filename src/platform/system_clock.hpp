#pragma once

#include <cstdint>

namespace velmorant::platform {

// Whole seconds since 1970-01-01 00:00:00 UTC, rounded down, read from the
// system's precise clock; 0 when the clock reads earlier than that.
std::uint64_t unix_seconds_now();

}  // namespace velmorant::platform
