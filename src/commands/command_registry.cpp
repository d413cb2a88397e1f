#include "commands/command_registry.hpp"

namespace velmorant::commands {

bool CommandRegistry::dispatch(shell::CommandCall& call) const {
    auto id = match_command(call.name);
    if (!id) {
        return false;
    }
    const CommandHandler& handler = handlers_[index(*id)];
    if (const auto* in_place = std::get_if<InPlaceCommand>(&handler)) {
        call.responder.respond((*in_place)(call));
        return true;
    }
    if (const auto* task = std::get_if<TaskCommand>(&handler)) {
        start_task(*task, call);
        return true;
    }
    return false;
}

}  // namespace velmorant::commands
