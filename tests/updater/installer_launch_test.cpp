#include "updater/installer_launch.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/read_file.hpp"
#include "support/scratch_folder.hpp"

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;

constexpr int LAUNCH_RETURNED = 99;

// Runs launch_installer in a child process, which it should end: the
// child's exit status.
int status_of_child_launching(const fs::path& installer) {
    pid_t child = fork();
    if (child == 0) {
        static_cast<void>(launch_installer(installer));
        _exit(LAUNCH_RETURNED);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallerLaunch, EndsTheProcessWithStatusZeroOnceTheInstallerRuns) {
    velmorant::testing::ScratchFolder scratch;
    const fs::path installer = scratch.path() / "Velmorant-update-0.4.0.exe";
    const fs::path record = scratch.path() / "record";
    std::ofstream(installer) << "#!/bin/sh\necho \"$@\" > " << record << ".part\nmv " << record
                             << ".part " << record << "\n";
    fs::permissions(installer, fs::perms::owner_all);
    EXPECT_EQ(status_of_child_launching(installer), 0);
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(velmorant::testing::file_contents(record), "/P /UPDATE /R\n");
    EXPECT_TRUE(fs::exists(installer));
}

TEST(InstallerLaunch, ReturnsTheFailureWhenTheInstallerDoesNotStart) {
    velmorant::testing::ScratchFolder scratch;
    EXPECT_EQ(launch_installer(scratch.path() / "missing.exe"),
              Result<void>(fail("Lancement de l'installateur impossible : No such file or "
                                "directory (os error 2)")));
    EXPECT_EQ(status_of_child_launching(scratch.path() / "missing.exe"), LAUNCH_RETURNED);
}

}  // namespace
}  // namespace velmorant::updater
