/*
 * Translates between command ids and their names in both directions. command_name holds every name
 * in one switch. match_command uses the name's length to pick a small table of candidates that is
 * kept by hand, then compares each candidate's name in full, so those tables must list each
 * command under the length of its name.
 */
#include "command_names.hpp"

#include <span>

namespace velmorant {

std::string_view command_name(CommandId id) {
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
    // Reached only for a value outside the enumerators, which yields an empty view that matches no
    // name.
    return {};
}

namespace {

// Each table lists the commands whose name has that many characters; for example "list_printers"
// and "print_raw_tcp" both have 13. A command left out of its table is never matched.
constexpr CommandId LENGTH_11[] = {CommandId::AppVersion};
constexpr CommandId LENGTH_12[] = {CommandId::CheckUpdate};
constexpr CommandId LENGTH_13[] = {CommandId::ListPrinters, CommandId::PrintRawTcp};
constexpr CommandId LENGTH_14[] = {CommandId::InstallUpdate};
constexpr CommandId LENGTH_16[] = {CommandId::IsOfflineReady};
constexpr CommandId LENGTH_17[] = {CommandId::PrintRawPrinter, CommandId::SetOfflineReady};

// Lengths that no name has, such as 15 or anything above 17, give an empty span, so match_command
// compares nothing.
std::span<const CommandId> candidates(std::size_t length) {
    switch (length) {
        case 11:
            return LENGTH_11;
        case 12:
            return LENGTH_12;
        case 13:
            return LENGTH_13;
        case 14:
            return LENGTH_14;
        case 16:
            return LENGTH_16;
        case 17:
            return LENGTH_17;
        default:
            return {};
    }
}

}  // namespace

std::optional<CommandId> match_command(std::string_view name) {
    // For example, "print_raw_tcp" (13) tries ListPrinters, then PrintRawTcp, which matches.
    for (CommandId id : candidates(name.size())) {
        if (command_name(id) == name) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace velmorant
