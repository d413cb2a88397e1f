#pragma once

#include <WebView2.h>

#include <string>

#include "shell/asset_table.hpp"
#include "shell/webview2/bridge_call.hpp"
#include "shell/webview2/com_ptr.hpp"
#include "shell/window_settings.hpp"

namespace velmorant::shell::webview2 {

// What every web view serves on the local origin; lives as long as the
// application.
struct LocalServer {
    const shell::AssetTable& assets;
    Bridge bridge;
    // The bridge script, with the run's invoke key in it.
    std::wstring script;
};

// The web view of one window, filling its client area: it runs the bridge
// script in every page, answers the local origin's requests, opens no new
// window and opens the start address. The window's thread only.
class WebView {
  public:
    WebView(HWND window, const WindowSettings& settings, const LocalServer& server);
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // Makes the web view in `environment`; a failure stops the process.
    void create(ComPtr<ICoreWebView2Environment> environment);
    // Fits the web view to the window's client area again.
    void fit();

  private:
    HRESULT on_created(HRESULT result, ICoreWebView2Controller* controller);
    void configure();
    void apply_settings();
    void serve_local_origin();
    HRESULT on_request(ICoreWebView2WebResourceRequestedEventArgs* args);
    bool for_own_page(ICoreWebView2WebResourceRequestedEventArgs* args, const std::string& uri);

    HWND window_;
    const WindowSettings& settings_;
    const LocalServer& server_;
    ComPtr<ICoreWebView2Environment> environment_;
    ComPtr<ICoreWebView2Controller> controller_;
    ComPtr<ICoreWebView2> view_;
    // The address of the last top-level navigation started, until its
    // document has been served.
    std::string navigation_;
};

}  // namespace velmorant::shell::webview2
