#include "shell/webview_shell.hpp"
#include "shell/invoke_key.hpp"

namespace velmorant::shell {

ApplicationBuilder::ApplicationBuilder() : invoke_key_(make_invoke_key()) {}

}  // namespace velmorant::shell
