#pragma once

#include <WebView2.h>

#include "shell/webview2/com_ref.hpp"

namespace velmorant::shell::webview2 {

// The browser arguments that the web view runs with: the shell's defaults,
// since the windows configure none of their own.
inline constexpr wchar_t BROWSER_ARGUMENTS[] =
    L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
    L" --autoplay-policy=no-user-gesture-required";

// The options that the environment is created with: the browser arguments
// above and browser extensions off; everything else as the engine's
// defaults (no language, no target version, no single sign-on).
ComRef<ICoreWebView2EnvironmentOptions> make_environment_options();

}  // namespace velmorant::shell::webview2
