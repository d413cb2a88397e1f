#pragma once

#include <array>
#include <functional>
#include <variant>

#include "commands/command_names.hpp"
#include "commands/task_command.hpp"
#include "shell/call.hpp"

namespace velmorant::commands {

// Decodes, runs and answers in place, on the calling (main) thread.
using InPlaceCommand = std::function<shell::Answer(const shell::CommandCall&)>;

using CommandHandler = std::variant<std::monostate, InPlaceCommand, TaskCommand>;

// Matches a call's name against the program's commands and runs it.
class CommandRegistry {
  public:
    void add(CommandId id, InPlaceCommand command) { handlers_[index(id)] = std::move(command); }
    void add(CommandId id, TaskCommand command) { handlers_[index(id)] = std::move(command); }

    // True when the call was taken: answered already, or by the task started
    // for it. False leaves the call untouched for the shell to refuse.
    bool dispatch(shell::CommandCall& call) const;

  private:
    static std::size_t index(CommandId id) { return static_cast<std::size_t>(id); }

    std::array<CommandHandler, COMMAND_COUNT> handlers_;
};

}  // namespace velmorant::commands
