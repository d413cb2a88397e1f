#include "commands/command_registry.hpp"

#include "commands/escaped_failure.hpp"

namespace velmorant::commands {

bool CommandRegistry::dispatch(shell::CommandCall& call) const {
    auto id = match_command(call.name);
    if (!id) {
        return false;
    }
    const CommandHandler& handler = handlers_[index(*id)];
    if (const auto* in_place = std::get_if<InPlaceCommand>(&handler)) {
        // The main thread runs the event loop: an exception that escapes a
        // command answers its call instead of ending the process.
        call.responder.respond(guarded_answer(call.name, [&] { return (*in_place)(call); }));
        return true;
    }
    if (const auto* task = std::get_if<TaskCommand>(&handler)) {
        start_task(*task, call);
        return true;
    }
    return false;
}

}  // namespace velmorant::commands
