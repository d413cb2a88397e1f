#include "app/program_commands.hpp"

#include "app/build_hosts.hpp"
#include "commands/app_version_command.hpp"
#include "offline/offline_mark_commands.hpp"
#include "platform/spooler.hpp"
#include "printing/print_raw_tcp_command.hpp"
#include "printing/spooler_commands.hpp"
#include "updater/check_update_command.hpp"
#include "updater/install_update_command.hpp"

namespace velmorant {

namespace {

updater::UpdateServers update_servers() {
    updater::UpdateServers servers{std::string(app_host()), std::string(backend_host()), {}, {}};
    if (const auto certificate = test_certificate_file()) {
        servers.trusted_certificate_file = *certificate;
    }
    return servers;
}

CommandRegistry make_command_registry() {
    CommandRegistry registry;
    registry.add(CommandId::AppVersion, InPlaceCommand(app_version_command));
    registry.add(CommandId::IsOfflineReady, InPlaceCommand(is_offline_ready_command));
    registry.add(CommandId::SetOfflineReady, InPlaceCommand(set_offline_ready_command));
    registry.add(CommandId::PrintRawTcp, print_raw_tcp_command());
    registry.add(CommandId::ListPrinters, list_printers_command(platform::system_spooler()));
    registry.add(CommandId::PrintRawPrinter, print_raw_printer_command(platform::system_spooler()));
    registry.add(CommandId::CheckUpdate, updater::check_update_command(update_servers()));
    registry.add(CommandId::InstallUpdate,
                 updater::install_update_command(update_servers().trusted_certificate_file));
    return registry;
}

}  // namespace

const commands::CommandRegistry& command_registry() {
    static const commands::CommandRegistry registry = make_command_registry();
    return registry;
}

bool dispatch_command(shell::CommandCall& call) {
    return command_registry().dispatch(call);
}

}  // namespace velmorant
