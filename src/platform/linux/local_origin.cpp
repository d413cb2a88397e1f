/*
 * Builds the shell's local origin from its one scheme and the host localhost.
 */
#include "platform/local_origin.hpp"

#include <array>

#include "shell/local_origin.hpp"

namespace velmorant::platform {

LocalOrigin local_origin() {
    static constexpr std::array SCHEMES = {shell::LOCAL_SCHEME};
    return {SCHEMES, "localhost"};
}

}  // namespace velmorant::platform
