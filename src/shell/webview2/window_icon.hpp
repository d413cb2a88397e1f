#pragma once

#include <windows.h>

#include "platform/window_icon.hpp"

namespace velmorant::shell::webview2 {

// A system icon of the RGBA image, or null when the system cannot make one.
// The caller destroys it.
HICON make_icon(const platform::WindowIcon& image);

}  // namespace velmorant::shell::webview2
