#include "app/program_commands.hpp"

#include <filesystem>

#include "app/build_hosts.hpp"
#include "commands/app_version_command.hpp"
#include "offline/offline_mark_commands.hpp"
#include "updater/install_update_command.hpp"

namespace velmorant {

namespace {

// The update client's settings: a test build trusts its test server's
// certificate in place of the system's trust store.
platform::HttpsSettings update_https_settings() {
    platform::HttpsSettings settings;
    if (auto file = test_certificate_file()) {
        settings.trusted_certificate_file = std::filesystem::path(*file);
    }
    return settings;
}

CommandRegistry make_command_registry() {
    CommandRegistry registry;
    registry.add(CommandId::AppVersion, InPlaceCommand(app_version_command));
    registry.add(CommandId::IsOfflineReady, InPlaceCommand(is_offline_ready_command));
    registry.add(CommandId::SetOfflineReady, InPlaceCommand(set_offline_ready_command));
    registry.add(CommandId::InstallUpdate,
                 updater::install_update_command(update_https_settings()));
    return registry;
}

}  // namespace

const CommandRegistry& command_registry() {
    static const CommandRegistry registry = make_command_registry();
    return registry;
}

bool dispatch_command(shell::CommandCall& call) {
    return command_registry().dispatch(call);
}

}  // namespace velmorant
