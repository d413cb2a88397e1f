#include "app/app_context.hpp"

#include <utility>

#include "app/build_hosts.hpp"
#include "platform/window_icon_loader.hpp"

namespace velmorant {

// A braced initializer runs its parts in the order written, which is the
// order the context is filled in.
ApplicationContext build_app_context(shell::AssetTable assets) {
    return ApplicationContext{
        .config = make_application_config(),
        .assets = std::move(assets),
        // Without an icon the window shows the system's own; the start goes on.
        .default_window_icon = platform::load_default_window_icon(),
        .package_info = make_package_information(),
        .permissions = permissions::build_permission_authority(app_host()),
    };
}

}  // namespace velmorant
