#pragma once

#include "shell/call.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell {

// Gives an admitted call to the program's invoke handler; a call it does not
// take is refused as an unknown command.
void hand_to_handler(const InvokeHandler& handler, CommandCall call);

}  // namespace velmorant::shell
