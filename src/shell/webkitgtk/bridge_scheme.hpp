#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>

#include "shell/app_handle.hpp"
#include "shell/call_gate.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webkitgtk {

// Pages reach the shell by POSTing to this scheme, one request per call.
inline constexpr std::string_view IPC_SCHEME = "velmorant-ipc";
inline constexpr std::string_view IPC_ENDPOINT = "velmorant-ipc://localhost/invoke";

// What the bridge needs to admit and deliver calls; lives as long as the
// web context.
struct Bridge {
    std::string invoke_key;
    shell::InvokeHandler handler;
    shell::AppHandle app;
    std::shared_ptr<const shell::CallGate> gate;
};

// Marks `view` as the web view labelled `label` in the window of the same
// label, for the admission of its calls.
void label_web_view(WebKitWebView* view, const std::string& label);

// Serves bridge calls on the ipc scheme of `context`.
void serve_bridge(WebKitWebContext* context, Bridge& bridge);

}  // namespace velmorant::shell::webkitgtk
