/*
 * Tests start_installer with a copied command-line recorder standing in as the installer, placed
 * in a folder whose name has a space and non-ASCII letters. VELMORANT_RECORD tells the recorder
 * where to write the command line and working folder it received. That record is compared with the
 * quoted path, fixed switches and this process's current folder. Child runs of this program check
 * that a launch that works ends the process with 0, and that a failed one returns and exits with
 * LAUNCH_RETURNED.
 */
#include "platform/installer_start.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/system_error.hpp"
#include "windows/child_process.hpp"
#include "support/scratch_folder.hpp"

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;

// The stand-in installer, copied under the update's name into a folder
// whose name needs the quotes.
class InstallerStart : public ::testing::Test {
  protected:
    InstallerStart() {
        fs::create_directory(folder_);
        fs::copy_file(
            fs::path(testing::this_program()).parent_path() / L"command_line_recorder.exe",
            installer_);
        // The installer inherits the variable and writes its record there; the destructor removes
        // it so that later tests don't see it.
        SetEnvironmentVariableW(L"VELMORANT_RECORD", record_.c_str());
    }
    ~InstallerStart() override { SetEnvironmentVariableW(L"VELMORANT_RECORD", nullptr); }

    std::wstring expected_record() const {
        // The record expected: the installer path in quotes with /P /UPDATE /R, then on its own
        // line the working folder inherited from this process.
        return L"\"" + installer_.native() + L"\" /P /UPDATE /R\n" + fs::current_path().native() +
               L"\n";
    }

    testing::ScratchFolder scratch_;
    const fs::path folder_ = scratch_.path() / L"dossier \u00e9t\u00e9";
    const fs::path installer_ = folder_ / L"Velmorant-update-0.4.0.exe";
    const fs::path record_ = scratch_.path() / L"record";
};

TEST_F(InstallerStart, ExactCommandLineInheritedFolderAndEnvironment) {
    auto started = platform::start_installer(installer_);
    ASSERT_TRUE(started) << started.error();
    EXPECT_EQ(testing::wait_for_record(record_), expected_record());
}

TEST_F(InstallerStart, TheLaunchEndsTheProcessWithStatusZero) {
    SetEnvironmentVariableW(L"VELMORANT_TEST_INSTALLER", installer_.c_str());
    testing::ChildRun run = testing::run_this_program_with(testing::LAUNCH_INSTALLER);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(testing::wait_for_record(record_), expected_record());
    // The installer file is still in place after the child ends.
    EXPECT_TRUE(fs::exists(installer_));
}

TEST_F(InstallerStart, FailsWithTheSystemsTextWhenNothingStarts) {
    std::ofstream(folder_ / L"bytes.exe") << "not a program";
    struct Case {
        fs::path installer;
        int code;
    };
    const Case cases[] = {
        {folder_ / L"missing.exe", ERROR_FILE_NOT_FOUND},
        {folder_ / L"bytes.exe", ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installer.string());
        auto started = platform::start_installer(c.installer);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), platform::system_error_text(c.code));
    }
    // In the child, a launch that fails returns, so the child ends with 99.
    SetEnvironmentVariableW(L"VELMORANT_TEST_INSTALLER", (folder_ / L"missing.exe").c_str());
    testing::ChildRun run = testing::run_this_program_with(testing::LAUNCH_INSTALLER);
    EXPECT_EQ(run.exit_code, testing::LAUNCH_RETURNED);
}

}  // namespace
}  // namespace velmorant::platform
