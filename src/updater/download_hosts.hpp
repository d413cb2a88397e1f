#pragma once

#include <array>
#include <string_view>

namespace velmorant::updater {

// The only hosts an installer address may name, in this order: the backend
// service's project host, then the application host. Each executable is
// built for its own pair.
using DownloadHosts = std::array<std::string_view, 2>;

// True when `host` equals one of `allowed` byte for byte: no lower-casing,
// no trimming, no port or trailing dot removed.
bool is_allowed_download_host(std::string_view host, const DownloadHosts& allowed);

}  // namespace velmorant::updater
