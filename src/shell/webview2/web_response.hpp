#pragma once

#include <WebView2.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shell/bridge_protocol.hpp"

namespace velmorant::shell::webview2 {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One answer to a request on the local origin, as the shell makes it.
struct WebResponse {
    int status = 200;
    std::string content_type;
    Headers headers;
    std::span<const std::uint8_t> body;
};

// The answer of the bridge's HTTP form.
WebResponse bridge_web_response(const shell::BridgeResponse& response);

// Gives the request of `args` its answer: the status with its usual reason,
// "Content-Type" and then the other headers, and a copy of the body. A
// response the engine cannot make leaves the request to fail.
// The window's thread only.
void respond(ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args, const WebResponse& response);

}  // namespace velmorant::shell::webview2
