#pragma once

#include "base/version.hpp"
#include "shell/call.hpp"

namespace velmorant::commands {

// The version the registry was built with; reads no configuration.
inline constexpr const char* APP_VERSION_ANSWER = VERSION_TEXT;

// Answers the version whatever the payload holds.
shell::Answer app_version_command(const shell::CommandCall& call);

}  // namespace velmorant::commands
