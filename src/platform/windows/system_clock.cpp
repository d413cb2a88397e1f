/*
 * Reads the current system time as whole seconds since the Unix epoch.
 */
#include "platform/system_clock.hpp"

#include <windows.h>

namespace velmorant::platform {

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t UNIX_EPOCH = 116'444'736'000'000'000;
constexpr std::uint64_t PER_SECOND = 10'000'000;

}  // namespace

std::uint64_t unix_seconds_now() {
    FILETIME now{};
    // FILETIME counts 100-nanosecond ticks since 1601, split into two 32-bit halves.
    GetSystemTimePreciseAsFileTime(&now);
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    // Times before 1970 give 0. Later ones drop the epoch's ticks and any fraction of a second.
    return ticks < UNIX_EPOCH ? 0 : (ticks - UNIX_EPOCH) / PER_SECOND;
}

}  // namespace velmorant::platform
