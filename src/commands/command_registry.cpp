#include "commands/command_registry.hpp"

#include "commands/escaped_failure.hpp"

namespace velmorant::commands {

namespace {

// The main thread runs the event loop: an exception that escapes a command
// answers its call instead of ending the process.
shell::Answer run_in_place(const InPlaceCommand& command, const shell::CommandCall& call) {
    try {
        return command(call);
    } catch (...) {
        return shell::Answer::fail(escaped_failure(call.name));
    }
}

}  // namespace

bool CommandRegistry::dispatch(shell::CommandCall& call) const {
    auto id = match_command(call.name);
    if (!id) {
        return false;
    }
    const CommandHandler& handler = handlers_[index(*id)];
    if (const auto* in_place = std::get_if<InPlaceCommand>(&handler)) {
        call.responder.respond(run_in_place(*in_place, call));
        return true;
    }
    if (const auto* task = std::get_if<TaskCommand>(&handler)) {
        start_task(*task, call);
        return true;
    }
    return false;
}

}  // namespace velmorant::commands
