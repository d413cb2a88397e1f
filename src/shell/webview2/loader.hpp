#pragma once

#include <WebView2.h>

#include "base/result.hpp"

namespace velmorant::shell::webview2 {

using CreateEnvironment = HRESULT(STDMETHODCALLTYPE*)(
    PCWSTR browser_folder, PCWSTR data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

// The engine's entry from Microsoft's loader, WebView2Loader.dll, which
// ships beside the executable and finds the installed runtime. Loaded from
// the executable's folder alone, never from the system's search order. Fails with the system's text
// when the file or its export is missing.
Result<CreateEnvironment> load_engine_loader();

}  // namespace velmorant::shell::webview2
