#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "base/result.hpp"

namespace velmorant::shell::webkitgtk {

using BodyDone = std::function<void(Result<std::vector<std::uint8_t>>)>;

// Reads the body of `request` without blocking the main loop, piece by piece
// as the engine hands it over, and calls `done` on the main thread with the
// whole body, or with the failure text of a body above the limit (refused as
// soon as it passes it, unread beyond that) or of a read that failed.
// The caller keeps `request` until then. Main thread only.
void read_body(WebKitURISchemeRequest* request, BodyDone done);

}  // namespace velmorant::shell::webkitgtk
