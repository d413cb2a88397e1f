#pragma once

#include <span>
#include <string_view>

#include "commands/command_names.hpp"

namespace velmorant::permissions {

// The 92 operations that the core default set reaches, as permission table
// keys ("plugin:" group "|" operation) in key order. The expansion is done
// before the program is built, not at run time.
std::span<const std::string_view> granted_operation_keys();

// The program's commands that https pages of the application host may call
// too, so that the hosted till can print and mark itself ready for offline
// use. Checking for and installing updates stay with the start page.
std::span<const commands::CommandId> commands_granted_to_app_host();

}  // namespace velmorant::permissions
