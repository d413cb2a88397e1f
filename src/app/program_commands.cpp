/*
 * Builds the one table that maps each command id to its handler and routes every shell invocation
 * through it. The table is made on the first call to command_registry and kept for the life of the
 * process; dispatch_command only looks calls up in it. The update commands get the build's two
 * server hosts and, in a test build, the certificate file to trust.
 */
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
    // A production build has no certificate file, so only the two hosts are passed on.
    if (const auto certificate = test_certificate_file()) {
        servers.trusted_certificate_file = *certificate;
    }
    return servers;
}

commands::CommandRegistry make_command_registry() {
    commands::CommandRegistry registry;
    registry.add(commands::CommandId::AppVersion,
                 commands::InPlaceCommand(commands::app_version_command));
    registry.add(commands::CommandId::IsOfflineReady,
                 commands::InPlaceCommand(offline::is_offline_ready_command));
    registry.add(commands::CommandId::SetOfflineReady,
                 commands::InPlaceCommand(offline::set_offline_ready_command));
    registry.add(commands::CommandId::PrintRawTcp, printing::print_raw_tcp_command());
    registry.add(commands::CommandId::ListPrinters,
                 printing::list_printers_command(platform::system_spooler()));
    registry.add(commands::CommandId::PrintRawPrinter,
                 printing::print_raw_printer_command(platform::system_spooler()));
    registry.add(commands::CommandId::CheckUpdate, updater::check_update_command(update_servers()));
    // Installing needs only the certificate file, taken from a second update_servers call that
    // gives the same value.
    registry.add(commands::CommandId::InstallUpdate,
                 updater::install_update_command(update_servers().trusted_certificate_file));
    return registry;
}

}  // namespace

const commands::CommandRegistry& command_registry() {
    // A function-local static is built once, on the first call, even when threads race to it.
    static const commands::CommandRegistry registry = make_command_registry();
    return registry;
}

bool dispatch_command(shell::CommandCall& call) {
    return command_registry().dispatch(call);
}

}  // namespace velmorant
