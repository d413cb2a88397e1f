#pragma once

#include <webkit2/webkit2.h>

#include <array>
#include <string_view>

#include "shell/asset_table.hpp"
#include "shell/local_origin.hpp"

namespace velmorant::shell::webkitgtk {

// The engine here cannot serve http for a host of its own, so the packaged
// files are served under a scheme of the shell's.
inline constexpr std::string_view LOCAL_SCHEME = "velmorant";
inline constexpr std::string_view LOCAL_HOST = "localhost";
inline constexpr std::array LOCAL_SCHEMES = {LOCAL_SCHEME};
inline constexpr shell::LocalOrigin LOCAL_ORIGIN{LOCAL_SCHEMES, LOCAL_HOST};

// Serves the packaged files on the local origin's scheme of `context`;
// `assets` must outlive the context.
void serve_local_origin(WebKitWebContext* context, const shell::AssetTable& assets);

}  // namespace velmorant::shell::webkitgtk
