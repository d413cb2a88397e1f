/*
 * Runs the installation as one chain: the pending release is copied out under its lock, then its
 * installer is downloaded, checked against that copy's size and digest, written to a temporary
 * file and launched. The first failing step stops the chain and its text is returned. Working on a
 * copy keeps the lock out of all network and file work.
 */
#include "updater/install_update.hpp"

#include <mutex>
#include <optional>

#include "updater/installer_check.hpp"
#include "updater/installer_download.hpp"
#include "updater/installer_file.hpp"
#include "updater/installer_launch.hpp"

namespace velmorant::updater {

namespace {

// A copy of the pending release, taken under the lock and nothing else.
std::optional<Release> copy_pending(PendingUpdate& state) {
    std::lock_guard lock(state.mutex);
    return state.release;
}

}  // namespace

Result<void> install_pending_update(
    std::shared_ptr<PendingUpdate> state,
    const std::optional<std::filesystem::path>& trusted_certificate_file) {
    // A check that replaces the pending release while this runs does not change the release being
    // installed.
    const std::optional<Release> release = copy_pending(*state);
    if (!release) {
        return fail("Aucune mise à jour à installer.");
    }
    return download_installer(*release, trusted_certificate_file)
        .and_then([&](DownloadedInstaller installer) {
            return check_installer(installer, *release).and_then([&] {
                return write_installer(release->version, installer.bytes);
            });
        })
        .and_then(launch_installer);
}

}  // namespace velmorant::updater
