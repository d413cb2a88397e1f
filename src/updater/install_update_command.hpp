#pragma once

#include <filesystem>
#include <optional>

#include "commands/task_command.hpp"

namespace velmorant::updater {

// The command `install_update`: reads no argument, whatever the payload
// holds, and runs install_pending_update on the registered pending update
// (`trusted_certificate_file` is for test builds only). Its call is
// answered only when the installation fails, with the failure's text.
commands::TaskCommand install_update_command(
    std::optional<std::filesystem::path> trusted_certificate_file);

}  // namespace velmorant::updater
