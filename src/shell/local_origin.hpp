#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velmorant::shell {

// Where a shell serves the packaged start page: the schemes and the host name
// of its local origin, which each web-view backend chooses for its engine.
// Pages loaded from there are the shell's own.
struct LocalOrigin {
    std::span<const std::string_view> schemes;
    std::string_view host;
};

// The address a window opens for its configured start address: a path on
// `origin`, under its first scheme, or an absolute address as given.
std::string start_address(const LocalOrigin& origin, std::string_view url);

}  // namespace velmorant::shell
