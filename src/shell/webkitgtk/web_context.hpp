#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string_view>

#include "shell/webkitgtk/gobject_ref.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webkitgtk {

// The web context of every view: sandboxed web processes, a profile that
// persists in the user's data folder under `identifier`, and the local
// origin's and the bridge's schemes registered as secure, and a test build's
// certificate trusted for its hosts. Their handlers are added by
// serve_local_origin and serve_bridge.
GObjectRef<WebKitWebContext> make_web_context(
    std::string_view identifier, const std::optional<shell::TrustedCertificate>& test_certificate);

}  // namespace velmorant::shell::webkitgtk
