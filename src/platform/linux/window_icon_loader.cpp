#include "platform/window_icon_loader.hpp"

namespace velmorant::platform {

// The Linux executable has no icon image linked into it, so there is none to load.
std::optional<WindowIcon> load_default_window_icon() {
    return std::nullopt;
}

}  // namespace velmorant::platform
