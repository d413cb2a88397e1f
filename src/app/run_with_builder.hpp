#pragma once

#include <cstddef>

#include "shell/webview_shell.hpp"

namespace velmorant {

inline constexpr std::size_t CONTEXT_THREAD_STACK_SIZE = 8'388'608;

// Everything after the builder is made: registers the program's state and
// command handler, builds the context on its own thread, builds and runs the
// application. Returns the event loop's exit code; every failure is a fatal
// stop.
int run_with_builder(shell::ApplicationBuilder& builder);

}  // namespace velmorant
