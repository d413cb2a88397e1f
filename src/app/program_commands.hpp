#pragma once

#include "commands/command_registry.hpp"

namespace velmorant {

// The program's commands, as far as they are built.
const commands::CommandRegistry& command_registry();

// The invoke handler that start-up installs in the shell.
bool dispatch_command(shell::CommandCall& call);

}  // namespace velmorant
