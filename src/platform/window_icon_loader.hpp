#pragma once

#include <optional>

#include "platform/window_icon.hpp"

namespace velmorant::platform {

// The executable's own default icon at the system icon size, as RGBA; none
// when the program carries no such icon or loading it fails.
std::optional<WindowIcon> load_default_window_icon();

}  // namespace velmorant::platform
