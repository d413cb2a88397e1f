#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/app_handle.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::gtk {

// What the bridge needs to admit and deliver calls; lives as long as the
// web context.
struct Bridge {
    std::string invoke_key;
    shell::InvokeHandler handler;
    shell::AppHandle app;
};

// Serves bridge calls on the ipc scheme of `context`.
void serve_bridge(WebKitWebContext* context, Bridge& bridge);

}  // namespace velmorant::gtk
