/*
 * Checks start_installer against a program the fixture creates under the update's file name. On
 * success that program writes a record, at the path held in RECORD_VARIABLE, of the arguments,
 * environment and working folder it got, and the record must match record_of_update_start. On
 * failure the error must be the system's own text for the expected code. The program sits in a
 * folder whose name has a space and non-ASCII letters, so quoting and path conversion are
 * exercised.
 */
#include "platform/installer_start.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system_error.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "support/stand_in_installer.hpp"
#include "support/utf8_path.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;
using testing::utf8;

// The stand-in installer under the update's name, in a folder whose name
// needs quotes and is not ASCII.
class InstallerStart : public ::testing::Test {
  protected:
    InstallerStart() {
        fs::create_directory(folder_);
        testing::make_stand_in_installer(installer_);
    }

    testing::ScratchFolder scratch_;
    const fs::path folder_ = scratch_.path() / u8"dossier \u00e9t\u00e9";
    const fs::path installer_ = folder_ / "Velmorant-update-0.4.0.exe";
    const fs::path record_ = scratch_.path() / "record";
    testing::ScopedVariable record_variable_{testing::RECORD_VARIABLE, utf8(record_)};
};

TEST_F(InstallerStart, PassesTheArgumentsEnvironmentAndWorkingFolder) {
    const fs::path before = fs::current_path();
    // The working folder is changed only around the call and put back before any assertion can end
    // the test; the record is then compared with one built for scratch_.path().
    fs::current_path(scratch_.path());
    auto started = platform::start_installer(installer_);
    fs::current_path(before);
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(testing::wait_for_record(record_),
              testing::record_of_update_start(installer_, scratch_.path()));
}

TEST_F(InstallerStart, FailsWithTheSystemsTextWhenNothingStarts) {
    const fs::path not_a_program = folder_ / "bytes.exe";
    // A file that exists but is not a runnable program.
    std::ofstream(not_a_program) << "MZ\x90 not a program here";
    const fs::path missing = folder_ / "missing.exe";
    struct Case {
        fs::path installer;
        int code;
    };
#ifdef _WIN32
    const Case cases[] = {
        {not_a_program, ERROR_BAD_EXE_FORMAT},
        {missing, ERROR_FILE_NOT_FOUND},
    };
#else
    // On Linux this file gets execute permission, so its failure comes from its content (ENOEXEC)
    // rather than from access. cannot_run has a script line but no execute bit, and the folder is
    // not a file, so both give EACCES.
    fs::permissions(not_a_program, fs::perms::owner_all);
    const fs::path cannot_run = folder_ / "cannot-run.exe";
    std::ofstream(cannot_run) << "#!/bin/sh\n";
    fs::permissions(cannot_run, fs::perms::owner_read | fs::perms::owner_write);
    const Case cases[] = {
        {not_a_program, ENOEXEC},
        {missing, ENOENT},
        {cannot_run, EACCES},
        {folder_, EACCES},
    };
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.installer));
        auto started = platform::start_installer(c.installer);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), platform::system_error_text(c.code));
    }
}

}  // namespace
}  // namespace velmorant::platform
