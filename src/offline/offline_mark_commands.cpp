#include "offline/offline_mark_commands.hpp"

#include "commands/command_args.hpp"
#include "commands/command_names.hpp"
#include "offline/offline_mark.hpp"

namespace velmorant::offline {

shell::Answer is_offline_ready_command(const shell::CommandCall& call) {
    return shell::Answer::success(is_offline_ready(call.app));
}

// A refused `ready` answers before the file system is touched.
shell::Answer set_offline_ready_command(const shell::CommandCall& call) {
    commands::ArgumentReader arguments(commands::command_name(commands::CommandId::SetOfflineReady),
                                       call.body);
    commands::Decoded<bool> ready = arguments.boolean("ready");
    if (!ready) {
        return shell::Answer::fail(ready.error().text);
    }
    if (auto set = set_offline_ready(call.app, *ready); !set) {
        return shell::Answer::fail(set.error());
    }
    return shell::Answer::success(nullptr);
}

}  // namespace velmorant::offline
