#include "platform/installer_start.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/system_error.hpp"
#include "support/read_file.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;
using testing::file_contents;

// What a script wrote once it has finished writing it (it renames the file
// into place last); empty if it never does.
std::string wait_for_record(const fs::path& record) {
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return file_contents(record);
}

void write_program(const fs::path& file, std::string_view contents) {
    std::ofstream(file) << contents;
    fs::permissions(file, fs::perms::owner_all);
}

// A stand-in installer that records its arguments, working folder, one
// variable of its environment and where its standard output goes.
TEST(InstallerStart, PassesTheArgumentsEnvironmentAndWorkingFolder) {
    testing::ScratchFolder scratch;
    const fs::path installer = scratch.path() / "Velmorant-update-0.4.0 été.exe";
    const fs::path record = scratch.path() / "record";
    std::string script =
        "#!/bin/sh\n"
        "{ for a in \"$0\" \"$@\"; do echo \"[$a]\"; done\n"
        "  pwd; echo \"$VELMORANT_TEST_MARK\"; } > \"$0.part\"\n"
        "mv \"$0.part\" ";
    script += record.string();
    script += "\n";
    write_program(installer, script);
    testing::ScopedVariable mark("VELMORANT_TEST_MARK", "inherited");
    const fs::path before = fs::current_path();
    fs::current_path(scratch.path());
    auto started = platform::start_installer(installer);
    fs::current_path(before);
    ASSERT_TRUE(started) << started.error();
    std::string expected = "[";
    expected += installer.string();
    expected += "]\n[/P]\n[/UPDATE]\n[/R]\n";
    expected += scratch.path().string();
    expected += "\ninherited\n";
    EXPECT_EQ(wait_for_record(record), expected);
}

TEST(InstallerStart, FailsWithTheSystemsTextWhenNothingStarts) {
    testing::ScratchFolder scratch;
    const fs::path not_a_program = scratch.path() / "bytes.exe";
    write_program(not_a_program, "MZ\x90\x00 not a program here");
    const fs::path cannot_run = scratch.path() / "cannot-run.exe";
    std::ofstream(cannot_run) << "#!/bin/sh\n";
    fs::permissions(cannot_run, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        fs::path installer;
        int code;
    };
    const Case cases[] = {
        {not_a_program, ENOEXEC},
        {scratch.path() / "missing.exe", ENOENT},
        {cannot_run, EACCES},
        {scratch.path(), EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installer.string());
        auto started = platform::start_installer(c.installer);
        ASSERT_FALSE(started);
        EXPECT_EQ(started.error(), platform::system_error_text(c.code));
    }
}

}  // namespace
}  // namespace velmorant::platform
