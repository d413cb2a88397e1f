#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/window_icon.hpp"
#include "shell/window_settings.hpp"

namespace velmorant::shell::webkitgtk {

// A top-level window from its settings, holding one web view that fills it
// and opens the configured start address. Shown (and focused) when the
// settings say so. `icon` may be null.
GtkWindow* create_window(const WindowSettings& settings, WebKitWebContext* context,
                         WebKitUserContentManager* content, const platform::WindowIcon* icon);

}  // namespace velmorant::shell::webkitgtk
