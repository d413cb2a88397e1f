#pragma once

#include <WebView2.h>

#include <cstdint>
#include <vector>

#include "base/result.hpp"

namespace velmorant::shell::webview2 {

// The body of `request` as the engine hands it over: empty when it has none;
// the failure text of a body above the limit (refused as soon as it passes
// it, unread beyond that) or of a read that failed.
Result<std::vector<std::uint8_t>> read_request_body(ICoreWebView2WebResourceRequest* request);

}  // namespace velmorant::shell::webview2
