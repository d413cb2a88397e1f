/*
 * Builds the check_update task command: the servers are moved once into a shared immutable copy,
 * and each call's task body captures that copy with the calling application's PendingUpdate, then
 * answers with the offer as JSON, null when there is none, or the check's failure text.
 */
#include "updater/check_update_command.hpp"

#include <memory>

#include "commands/command_answer.hpp"
#include "updater/update_check.hpp"

namespace velmorant::updater {

namespace {

// The offered update, or null when there is none.
json::Value offer_json(const std::optional<AvailableUpdate>& update) {
    return update ? update->to_json() : json::Value();
}

}  // namespace

commands::TaskCommand check_update_command(UpdateServers servers) {
    auto shared = std::make_shared<const UpdateServers>(std::move(servers));
    return [shared](const shell::CallBody&,
                    const shell::AppHandle& app) -> commands::Decoded<commands::TaskBody> {
        // The pending state is looked up when the call is decoded, so the task works on it without
        // going back to the application.
        return commands::TaskBody([shared, state = app.state().get<PendingUpdate>()] {
            return commands::answer_of(check_for_update(*state, *shared).transform(offer_json));
        });
    };
}

}  // namespace velmorant::updater
