/*
 * Ends start-up fatally with the shared message head, and makes the invoke key once for each
 * builder.
 */
#include "shell/webview_shell.hpp"

#include "platform/fatal_stop.hpp"
#include "shell/invoke_key.hpp"

namespace velmorant::shell {

void stop_startup(std::string_view cause, SourcePosition where) {
    platform::fatal_stop(std::string(STARTUP_FAILURE) + ": " + std::string(cause), where);
}

ApplicationBuilder::ApplicationBuilder() : invoke_key_(make_invoke_key()) {}

}  // namespace velmorant::shell
