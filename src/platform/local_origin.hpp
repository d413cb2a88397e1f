#pragma once

#include "page_origin.hpp"

namespace velmorant::platform {

// The local origin of this platform's shell. Windows serves the start page
// on http(s)://velmorant.localhost; Linux on the shell's own scheme, since
// the engine there cannot serve http for a host of its own.
LocalOrigin local_origin();

}  // namespace velmorant::platform
