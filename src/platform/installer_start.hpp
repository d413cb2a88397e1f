#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace velmorant::platform {

// What the installer is started with, in this order.
inline constexpr std::array<std::string_view, 3> INSTALLER_ARGUMENTS = {"/P", "/UPDATE", "/R"};

// Starts the program `installer` with INSTALLER_ARGUMENTS, passing on this
// process's environment, working folder and standard streams, and returns
// without waiting for it; or the system error text of why it did not start.
// On Windows the command line is the path in double quotes, then each
// argument after one space, unquoted.
Result<void> start_installer(const std::filesystem::path& installer);

}  // namespace velmorant::platform
