#pragma once

#include <WebView2.h>

#include <memory>
#include <string_view>

#include "shell/app_handle.hpp"
#include "shell/call_gate.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webview2 {

// What the bridge needs to admit and deliver calls; lives as long as the
// application.
struct Bridge {
    shell::InvokeHandler handler;
    shell::AppHandle app;
    std::shared_ptr<const shell::CallGate> gate;
};

// Answers one request at the bridge's endpoint, made by a page of the web
// view labelled `label` (in the window of the same label). The calling page
// is the Origin header that the engine set, never anything its script
// sends. The window's thread only.
void serve_bridge_call(const Bridge& bridge, ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args,
                       ICoreWebView2WebResourceRequest* request, std::string_view label);

}  // namespace velmorant::shell::webview2
