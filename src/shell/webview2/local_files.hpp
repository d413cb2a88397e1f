#pragma once

#include <WebView2.h>

#include <string_view>

#include "shell/asset_table.hpp"

namespace velmorant::shell::webview2 {

// True when `address` is on the origin that the shell serves: http, the
// local host and its default port (a port of its own is another server).
bool on_served_origin(std::string_view address);

// Answers a request for `uri` on the local origin from the packaged files,
// with the content types of the asset lookup and no other header: 404 when
// even the start page is missing, 500 when a packaged file is damaged.
// The window's thread only.
void serve_local_file(const shell::AssetTable& assets, ICoreWebView2Environment* environment,
                      ICoreWebView2WebResourceRequestedEventArgs* args, std::string_view uri);

// Refuses a request of a page of another origin with 403.
void refuse_other_page(ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args);

}  // namespace velmorant::shell::webview2
