/*
 * Answers every call with the build's version text and ignores the payload.
 */
#include "commands/app_version_command.hpp"

namespace velmorant::commands {

shell::Answer app_version_command(const shell::CommandCall&) {
    return shell::Answer::success(APP_VERSION_ANSWER);
}

}  // namespace velmorant::commands
