#pragma once

#include <windows.h>

#include <WebView2.h>

#include "com_object.hpp"

namespace velmorant::testing::stand_in {

// The engine's objects, each made by the one that hands it out: the
// environment makes controllers, a controller its web view, a web view its
// settings.
ComPtr<ICoreWebView2Environment> make_environment();
ComPtr<ICoreWebView2Controller> make_controller();
ComPtr<ICoreWebView2> make_webview();
ComPtr<ICoreWebView2Settings> make_settings();

}  // namespace velmorant::testing::stand_in
