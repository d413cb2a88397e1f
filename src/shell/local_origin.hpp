#pragma once

#include <string>
#include <string_view>

namespace velmorant::shell {

// The packaged files are served under this scheme and host; pages loaded from
// there are the shell's own.
inline constexpr std::string_view LOCAL_SCHEME = "velmorant";
inline constexpr std::string_view LOCAL_ORIGIN = "velmorant://localhost";

// The address a window opens for its configured start address: a path on the
// local origin, or an absolute address as given.
std::string start_address(std::string_view url);

}  // namespace velmorant::shell
