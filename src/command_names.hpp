#pragma once

#include <optional>
#include <string_view>

namespace velmorant {

enum class CommandId {
    AppVersion,
    CheckUpdate,
    InstallUpdate,
    IsOfflineReady,
    SetOfflineReady,
    ListPrinters,
    PrintRawPrinter,
    PrintRawTcp,
};

std::string_view command_name(CommandId id);

// The command whose name is exactly `name` (whole length, case-sensitive), if
// any. The length picks the candidates first, so a name costs one length test
// and at most two comparisons.
std::optional<CommandId> match_command(std::string_view name);

}  // namespace velmorant
