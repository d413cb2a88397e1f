#pragma once

#include "shell/call.hpp"

namespace velmorant::offline {

// Answers true or false; reads no argument, whatever the payload holds.
shell::Answer is_offline_ready_command(const shell::CommandCall& call);

// Decodes the boolean `ready`, then sets or clears the mark; answers null.
shell::Answer set_offline_ready_command(const shell::CommandCall& call);

}  // namespace velmorant::offline
