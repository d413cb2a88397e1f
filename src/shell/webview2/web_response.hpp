#pragma once

#include <WebView2.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/bridge_protocol.hpp"

namespace velmorant::shell::webview2 {

// One answer to a request on the local origin, as the shell makes it; it
// views what it names, which outlives the call to respond.
struct WebResponse {
    int status = 200;
    std::string_view content_type;
    std::span<const shell::HttpHeader> headers;
    std::span<const std::uint8_t> body;
};

// Gives the request of `args` its answer: the status with its usual reason,
// "Content-Type" and then the other headers, and a copy of the body. A
// response the engine cannot make leaves the request to fail.
// The window's thread only.
void respond(ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args, const WebResponse& response);
// The same with the answer of the bridge's HTTP form.
void respond(ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args,
             const shell::BridgeResponse& response);

}  // namespace velmorant::shell::webview2
