#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmorant::shell {

// Where a shell serves the packaged start page: the schemes and the host name
// of its local origin. Pages loaded from there are the shell's own.
struct LocalOrigin {
    std::span<const std::string_view> schemes;
    std::string_view host;
};

// The engine here cannot serve http for a host of its own, so the packaged
// files are served under a scheme of the shell's.
inline constexpr std::string_view LOCAL_SCHEME = "velmorant";
inline constexpr std::string_view LOCAL_HOST = "localhost";
inline constexpr std::string_view LOCAL_ORIGIN = "velmorant://localhost";

// The address a window opens for its configured start address: a path on the
// local origin, or an absolute address as given.
std::string start_address(std::string_view url);

}  // namespace velmorant::shell
