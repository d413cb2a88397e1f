#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "platform/linux/gtk/gobject_ref.hpp"

namespace velmorant::gtk {

// The web context of every view: sandboxed web processes, a profile that
// persists in the user's data folder under `identifier`, and the local
// origin's and the bridge's schemes registered as secure. Their handlers are
// added by serve_local_origin and serve_bridge.
GObjectRef<WebKitWebContext> make_web_context(std::string_view identifier);

}  // namespace velmorant::gtk
