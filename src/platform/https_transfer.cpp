#include "platform/https_transfer.hpp"

#include <algorithm>

namespace velmorant::platform {

std::streamsize HttpsTransfer::xsgetn(char* out, std::streamsize count) {
    if (count <= 0 ||
        (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof()))) {
        return 0;
    }
    const std::streamsize taken = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy_n(gptr(), taken, out);
    gbump(static_cast<int>(taken));
    return taken;
}

}  // namespace velmorant::platform
