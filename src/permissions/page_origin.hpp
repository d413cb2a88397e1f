#pragma once

#include "shell/local_origin.hpp"
#include "url/url.hpp"

namespace velmorant::permissions {

// True when a page address lies on the local origin: one of its schemes and
// its host, as a name, whatever the port and path. An address whose host is
// an IP address, or that has none, is never local.
bool is_local_origin(const url::Url& address, const shell::LocalOrigin& local);

}  // namespace velmorant::permissions
