#pragma once

#include <string_view>

#include "base/source_position.hpp"

namespace velmorant::platform {

// Ends the process at once, without unwinding, destructors or exit handlers,
// after one report on stderr naming the thread and the source position.
// For broken invariants and start-up failures only.
[[noreturn]] void fatal_stop(std::string_view message,
                             SourcePosition where = SourcePosition::current());

}  // namespace velmorant::platform

#define VELMORANT_FATAL(message) ::velmorant::platform::fatal_stop(message)
