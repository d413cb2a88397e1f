/*
 * Builds the install_update task command: the certificate path is moved into the command, and each
 * call's task body captures it with the calling application's PendingUpdate and answers with the
 * installation's result.
 */
#include "updater/install_update_command.hpp"

#include "commands/command_answer.hpp"
#include "updater/install_update.hpp"

namespace velmorant::updater {

commands::TaskCommand install_update_command(
    std::optional<std::filesystem::path> trusted_certificate_file) {
    return [certificate = std::move(trusted_certificate_file)](
               const shell::CallBody&,
               const shell::AppHandle& app) -> commands::Decoded<commands::TaskBody> {
        auto state = app.state().get<PendingUpdate>();
        return commands::TaskBody([state, certificate] {
            return commands::answer_of(install_pending_update(state, certificate));
        });
    };
}

}  // namespace velmorant::updater
