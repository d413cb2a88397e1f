/*
 * Defines the shared parts of an https transfer: the wait left before a deadline, and a bulk read
 * that hands out only what is already buffered.
 */
#include "platform/https_transfer.hpp"

#include <algorithm>

namespace velmorant::platform {

std::chrono::milliseconds time_left(HttpsDeadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(1));
}

std::streamsize HttpsTransfer::xsgetn(char* out, std::streamsize count) {
    if (count <= 0 ||
        (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof()))) {
        return 0;
    }
    // A read of 4096 with 100 bytes in the get area returns those 100 without waiting for more;
    // underflow is called only when the area is empty.
    const std::streamsize taken = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy_n(gptr(), taken, out);
    gbump(static_cast<int>(taken));
    return taken;
}

}  // namespace velmorant::platform
