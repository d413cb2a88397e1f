#include "updater/check_update_command.hpp"

#include <memory>

#include "updater/update_check.hpp"

namespace velmorant::updater {

commands::TaskCommand check_update_command(UpdateServers servers) {
    auto shared = std::make_shared<const UpdateServers>(std::move(servers));
    return [shared](const shell::CallBody&,
                    const shell::AppHandle& app) -> commands::Decoded<commands::TaskBody> {
        return commands::TaskBody([shared, state = app.state().get<PendingUpdate>()] {
            auto checked = check_for_update(*state, *shared);
            if (!checked) {
                return shell::Answer::fail(checked.error());
            }
            return shell::Answer::success(*checked ? (*checked)->to_json() : json::Value());
        });
    };
}

}  // namespace velmorant::updater
