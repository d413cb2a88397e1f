#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmorant::commands {

// The program's commands, numbered from 0 without gaps.
enum class CommandId : std::uint8_t {
    AppVersion,
    CheckUpdate,
    InstallUpdate,
    IsOfflineReady,
    SetOfflineReady,
    ListPrinters,
    PrintRawPrinter,
    PrintRawTcp,
};

// The name of each command; empty past the last one. The switch names every
// command, so the compiler reports a command added without its name, and the
// count, the registry's table and the matching all follow from it.
constexpr std::string_view command_name(CommandId id) {
    switch (id) {
        case CommandId::AppVersion:
            return "app_version";
        case CommandId::CheckUpdate:
            return "check_update";
        case CommandId::InstallUpdate:
            return "install_update";
        case CommandId::IsOfflineReady:
            return "is_offline_ready";
        case CommandId::SetOfflineReady:
            return "set_offline_ready";
        case CommandId::ListPrinters:
            return "list_printers";
        case CommandId::PrintRawPrinter:
            return "print_raw_printer";
        case CommandId::PrintRawTcp:
            return "print_raw_tcp";
    }
    return {};
}

inline constexpr std::size_t COMMAND_COUNT = [] {
    std::size_t count = 0;
    while (!command_name(static_cast<CommandId>(count)).empty()) {
        ++count;
    }
    return count;
}();

// The command whose name is exactly `name` (whole length, case-sensitive), if
// any. The length picks the candidates first, so a name costs one length test
// and as many comparisons as commands share its length (two at most today).
std::optional<CommandId> match_command(std::string_view name);

}  // namespace velmorant::commands
