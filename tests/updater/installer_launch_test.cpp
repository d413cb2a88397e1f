/*
 * Checks launch_installer, which starts an installer file and ends the calling process with status
 * 0 once it runs, or returns the failure. status_of_child_launching makes the call in a child
 * process so the test survives. On POSIX it forks, and on Windows it re-runs this program with
 * LAUNCH_INSTALLER and the installer named in VELMORANT_TEST_INSTALLER. The installer writes a
 * record through RECORD_VARIABLE, which the test waits for and compares.
 */
#include "updater/installer_launch.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system_error.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "support/stand_in_installer.hpp"
#include "support/utf8_path.hpp"

#ifdef _WIN32
#include "windows/child_process.hpp"
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::ScopedVariable;
using velmorant::testing::utf8;

// Runs launch_installer in a child process, which it should end: the
// child's exit status, LAUNCH_RETURNED when the launch returned.
#ifdef _WIN32
constexpr int LAUNCH_RETURNED = static_cast<int>(velmorant::testing::LAUNCH_RETURNED);
// MISSING_FILE is the system code for a missing file on each platform, used to build the expected
// failure text.
constexpr int MISSING_FILE = ERROR_FILE_NOT_FOUND;

int status_of_child_launching(const fs::path& installer) {
    ScopedVariable named("VELMORANT_TEST_INSTALLER", utf8(installer));
    using namespace velmorant::testing;
    return static_cast<int>(run_this_program_with(LAUNCH_INSTALLER).exit_code);
}
#else
// Any status other than 0 works here; 99 marks a launch that returned.
constexpr int LAUNCH_RETURNED = 99;
constexpr int MISSING_FILE = ENOENT;

int status_of_child_launching(const fs::path& installer) {
    pid_t child = fork();
    if (child == 0) {
        static_cast<void>(launch_installer(installer));
        _exit(LAUNCH_RETURNED);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // -1 stands for a child that did not exit normally, such as one killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

TEST(InstallerLaunch, EndsTheProcessWithStatusZeroOnceTheInstallerRuns) {
    velmorant::testing::ScratchFolder scratch;
    const fs::path installer = scratch.path() / "Velmorant-update-0.4.0.exe";
    const fs::path record = scratch.path() / "record";
    velmorant::testing::make_stand_in_installer(installer);
    ScopedVariable record_variable(velmorant::testing::RECORD_VARIABLE, utf8(record));
    EXPECT_EQ(status_of_child_launching(installer), 0);
    // The expected record is built from the installer path and the test's working directory.
    EXPECT_EQ(velmorant::testing::wait_for_record(record),
              velmorant::testing::record_of_update_start(installer, fs::current_path()));
    // Launching leaves the installer file in place.
    EXPECT_TRUE(fs::exists(installer));
}

TEST(InstallerLaunch, ReturnsTheFailureWhenTheInstallerDoesNotStart) {
    velmorant::testing::ScratchFolder scratch;
    const fs::path missing = scratch.path() / "missing.exe";
    // Called in the test process itself, the failed launch returns its message instead of ending
    // the process.
    EXPECT_EQ(launch_installer(missing),
              Result<void>(fail("Lancement de l'installateur impossible : " +
                                platform::system_error_text(MISSING_FILE))));
    // In a child, the same failure returns, so the child reaches LAUNCH_RETURNED.
    EXPECT_EQ(status_of_child_launching(missing), LAUNCH_RETURNED);
}

}  // namespace
}  // namespace velmorant::updater
