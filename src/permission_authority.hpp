#pragma once

namespace velmorant {

// The one holder of the permission catalogue and the permission table.
struct PermissionAuthority {
    bool app_manifest_declared = false;
};

}  // namespace velmorant
