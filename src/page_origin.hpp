#pragma once

#include <span>
#include <string_view>

#include "url.hpp"

namespace velmorant {

// Where a platform's shell serves the packaged start page: the schemes and
// the host name of its local origin.
struct LocalOrigin {
    std::span<const std::string_view> schemes;
    std::string_view host;
};

// True when a page address lies on the local origin: one of its schemes and
// its host, as a name, whatever the port and path. An address whose host is
// an IP address, or that has none, is never local.
bool is_local_origin(const url::Url& address, const LocalOrigin& local);

}  // namespace velmorant
