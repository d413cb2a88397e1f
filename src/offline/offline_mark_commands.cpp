/*
 * Connects the offline mark to command calls: one handler answers the mark's state, and the other
 * decodes `ready` from the call body and sets or clears the mark only when that decoding succeeds.
 */
#include "offline/offline_mark_commands.hpp"

#include "commands/command_answer.hpp"
#include "commands/command_args.hpp"
#include "commands/command_names.hpp"
#include "offline/offline_mark.hpp"

namespace velmorant::offline {

shell::Answer is_offline_ready_command(const shell::CommandCall& call) {
    return shell::Answer::success(is_offline_ready(call.app));
}

// A refused `ready` answers before the file system is touched.
shell::Answer set_offline_ready_command(const shell::CommandCall& call) {
    // transform_error turns a refusal into its text so that both failures share one error type,
    // and and_then runs only on a decoded boolean.
    return commands::answer_of(
        commands::ArgumentReader(commands::command_name(commands::CommandId::SetOfflineReady),
                                 call.body)
            .boolean("ready")
            .transform_error([](commands::Refusal refusal) { return std::move(refusal.text); })
            .and_then([&](bool ready) { return set_offline_ready(call.app, ready); }));
}

}  // namespace velmorant::offline
