#pragma once

#include "commands/task_command.hpp"
#include "updater/update_servers.hpp"

namespace velmorant::updater {

// The task command `check_update`: reads no argument, whatever the payload
// holds; its body checks the manifest against the calling application's
// PendingUpdate and answers null, the offered update, or the failure text.
commands::TaskCommand check_update_command(UpdateServers servers);

}  // namespace velmorant::updater
