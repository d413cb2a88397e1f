/*
 * Reads the wall clock as whole Unix seconds, reporting times before 1970 as zero.
 */
#include "platform/system_clock.hpp"

#include <time.h>

namespace velmorant::platform {

std::uint64_t unix_seconds_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec > 0 ? static_cast<std::uint64_t>(now.tv_sec) : 0;
}

}  // namespace velmorant::platform
