/*
 * Starts the installer and ends the process with status 0 on success, so any returned result is
 * the start failure.
 */
#include "updater/installer_launch.hpp"

#include "platform/installer_start.hpp"
#include "platform/thread.hpp"

namespace velmorant::updater {

Result<void> launch_installer(const std::filesystem::path& installer) {
    auto started = platform::start_installer(installer);
    if (started) {
        platform::exit_process(0);
    }
    return fail("Lancement de l'installateur impossible : " + started.error());
}

}  // namespace velmorant::updater
