#include "offline/offline_mark_commands.hpp"

#include "commands/command_args.hpp"
#include "commands/command_names.hpp"
#include "offline/offline_mark.hpp"

namespace velmorant {

shell::Answer is_offline_ready_command(const shell::CommandCall& call) {
    return shell::Answer::success(is_offline_ready(call.app));
}

// A refused `ready` answers before the file system is touched.
shell::Answer set_offline_ready_command(const shell::CommandCall& call) {
    auto payload = call.body.read();
    if (const auto* failure = std::get_if<std::string>(&payload)) {
        return shell::Answer::fail(*failure);
    }
    ArgumentReader arguments(command_name(CommandId::SetOfflineReady),
                             std::get<shell::Payload>(payload));
    Decoded<bool> ready = arguments.boolean("ready");
    if (const auto* refusal = std::get_if<Refusal>(&ready)) {
        return shell::Answer::fail(refusal->text);
    }
    if (auto failure = set_offline_ready(call.app, std::get<bool>(ready))) {
        return shell::Answer::fail(*failure);
    }
    return shell::Answer::success(nullptr);
}

}  // namespace velmorant
