// Kept apart from the rest of the authority: the application host is compiled
// into each executable on its own, and code that names no host links without
// one.
#include "build_hosts.hpp"
#include "permission_authority.hpp"

namespace velmorant {

RemoteEntryOrigin remote_url_pattern() {
    return remote_url_pattern(app_host());
}

PermissionAuthority build_permission_authority() {
    return build_permission_authority(app_host());
}

}  // namespace velmorant
