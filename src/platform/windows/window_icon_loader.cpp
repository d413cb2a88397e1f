#include "platform/window_icon_loader.hpp"

#include "platform/windows/icon_image.hpp"

namespace velmorant::platform {

// A failure only means that the window shows the system's own icon, so its
// text goes nowhere.
std::optional<WindowIcon> load_default_window_icon() {
    auto loaded = windows::load_executable_icon();
    if (!loaded) {
        return std::nullopt;
    }
    return std::move(*loaded);
}

}  // namespace velmorant::platform
