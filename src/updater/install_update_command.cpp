#include "updater/install_update_command.hpp"

#include "updater/install_update.hpp"

namespace velmorant::updater {

TaskCommand install_update_command(platform::HttpsSettings settings) {
    return [settings](const shell::Payload&, const shell::AppHandle& app) -> Decoded<TaskBody> {
        auto state = app.state().get<PendingUpdate>();
        return TaskBody([state, settings] {
            return shell::Answer::fail(install_pending_update(state, settings));
        });
    };
}

}  // namespace velmorant::updater
