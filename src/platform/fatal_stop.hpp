#pragma once

#include <source_location>
#include <string_view>

namespace velmorant {

// Ends the process at once, without unwinding, destructors or exit handlers,
// after one report on stderr naming the thread and the source position.
// For broken invariants and start-up failures only.
[[noreturn]] void fatal_stop(std::string_view message,
                             std::source_location where = std::source_location::current());

}  // namespace velmorant

#define VELMORANT_FATAL(message) ::velmorant::fatal_stop(message)
