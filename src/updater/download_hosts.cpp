/*
 * Checks a host against the two allowed download hosts by exact comparison.
 */
#include "updater/download_hosts.hpp"

#include <algorithm>

namespace velmorant::updater {

bool is_allowed_download_host(std::string_view host, const DownloadHosts& allowed) {
    return std::ranges::find(allowed, host) != allowed.end();
}

}  // namespace velmorant::updater
