/*
 * Fills a buffer from getrandom, looping because a call may return fewer bytes than asked or be
 * interrupted; any other failure stops the program.
 */
#include "platform/random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <string>

#include "platform/fatal_stop.hpp"
#include "platform/system_error.hpp"

namespace velmorant::platform {

void fill_random(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    while (filled < out.size()) {
        ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            // A signal arrived before any bytes were read, so the call is retried.
            if (errno == EINTR) {
                continue;
            }
            VELMORANT_FATAL("random source failed: " + last_system_error_text());
        }
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace velmorant::platform
