/*
 * Each ApplicationBuilder receives a fresh per-run invoke key at construction.
 */
#include "invoke_key.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell {

ApplicationBuilder::ApplicationBuilder() : invoke_key_(make_invoke_key()) {}

}  // namespace velmorant::shell
