#pragma once

#include <WebView2.h>

#include <functional>
#include <string_view>

#include "shell/webview2/com_ptr.hpp"
#include "shell/webview2/loader.hpp"

namespace velmorant::shell::webview2 {

using EnvironmentMade = std::function<void(ComPtr<ICoreWebView2Environment>)>;

// Starts making the engine's environment through the loader's `create`: the
// installed runtime, the shell's options, and the web view's profile in the
// user's local application-data folder under `identifier`, where it
// persists from one run to the next. `made` gets the environment on the
// window's thread; a failure, at once or later, stops the process.
void create_environment(CreateEnvironment create, std::string_view identifier,
                        EnvironmentMade made);

}  // namespace velmorant::shell::webview2
