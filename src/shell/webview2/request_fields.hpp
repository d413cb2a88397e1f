#pragma once

#include <WebView2.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmorant::shell::webview2 {

// The parts of a request that the engine reports, in UTF-8; "" when the
// engine reports none.
std::string request_uri(ICoreWebView2WebResourceRequest* request);
std::string request_method(ICoreWebView2WebResourceRequest* request);

// The value of header `name`, or none when the request has no such header.
std::optional<std::string> request_header(ICoreWebView2WebResourceRequest* request,
                                          std::string_view name);

}  // namespace velmorant::shell::webview2
