#pragma once

#include <optional>

#include "app/app_config.hpp"
#include "app/package_info.hpp"
#include "permissions/authority.hpp"
#include "platform/window_icon.hpp"
#include "shell/asset_table.hpp"

namespace velmorant {

// Everything compiled in, built once at start-up and then only read.
struct ApplicationContext {
    ApplicationConfig config;
    shell::AssetTable assets;
    std::optional<platform::WindowIcon> default_window_icon;
    PackageInformation package_info;
    permissions::PermissionAuthority permissions;
};

ApplicationContext build_app_context(shell::AssetTable assets);

}  // namespace velmorant
