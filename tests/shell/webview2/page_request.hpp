#pragma once

#include <windows.h>

#include <WebView2.h>

#include <optional>

#include "com_object.hpp"
#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// The engine's form of a page's request, {"method", "uri", "headers":
// [[name, value]...], "body": hex (optional)}: its content is a stream of
// the body, or none without one. None when the request is malformed.
std::optional<ComPtr<ICoreWebView2WebResourceRequest>> make_page_request(
    const json::Value& request);

}  // namespace velmorant::testing::stand_in
