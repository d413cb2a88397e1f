/*
 * Starts the installer with posix_spawn, with its path as the first argument followed by
 * INSTALLER_ARGUMENTS, without waiting for or keeping the child.
 */
#include "platform/installer_start.hpp"

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/system_error.hpp"

extern char** environ;

namespace velmorant::platform {

Result<void> start_installer(const std::filesystem::path& installer) {
    std::vector<std::string> texts{installer.string()};
    texts.insert(texts.end(), INSTALLER_ARGUMENTS.begin(), INSTALLER_ARGUMENTS.end());
    std::vector<char*> arguments;
    for (std::string& text : texts) {
        arguments.push_back(text.data());
    }
    // posix_spawn needs a null-ended argument list; texts owns the strings and outlives the call.
    arguments.push_back(nullptr);
    pid_t child = 0;
    int code =
        ::posix_spawn(&child, installer.c_str(), nullptr, nullptr, arguments.data(), environ);
    if (code != 0) {
        return fail(system_error_text(code));
    }
    return {};
}

}  // namespace velmorant::platform
