#pragma once

#include <WebView2.h>

#include "shell/webview2/com_ptr.hpp"

namespace velmorant::shell::webview2 {

// The options that the environment is created with: the shell's browser
// arguments and browser extensions off; everything else as the engine's
// defaults (no language, no target version, no single sign-on).
ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace velmorant::shell::webview2
