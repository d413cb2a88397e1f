#pragma once

#include "commands/task_command.hpp"
#include "platform/https_client.hpp"

namespace velmorant::updater {

// The command `install_update`: reads no argument, whatever the payload
// holds, and runs install_pending_update on the registered pending update
// with clients made from `settings`. Its call is answered only when the
// installation fails, with the failure's text.
TaskCommand install_update_command(platform::HttpsSettings settings);

}  // namespace velmorant::updater
