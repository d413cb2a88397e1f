#pragma once

#include <webkit2/webkit2.h>

#include "shell/asset_table.hpp"

namespace velmorant::shell::webkitgtk {

// Serves the packaged files on the local origin's scheme of `context`;
// `assets` must outlive the context.
void serve_local_origin(WebKitWebContext* context, const shell::AssetTable& assets);

}  // namespace velmorant::shell::webkitgtk
