#include "updater/installer_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/read_file.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::file_contents;

TEST(DescribeWriteError, NothingForSuccessElseTheSystemsText) {
    EXPECT_EQ(describe_write_error({}), std::nullopt);
    EXPECT_EQ(describe_write_error(fail("No space left on device (os error 28)")),
              "Écriture impossible : No space left on device (os error 28)");
}

// The installer goes to the private folder in the session's runtime folder.
class InstallerFile : public ::testing::Test {
  protected:
    InstallerFile() { fs::create_directory(runtime_); }

    velmorant::testing::ScratchFolder scratch_;
    const fs::path runtime_ = scratch_.path() / "runtime";
    const fs::path folder_ = runtime_ / "velmorant";
    velmorant::testing::ScopedVariable variable_{"XDG_RUNTIME_DIR", runtime_.string()};
};

TEST_F(InstallerFile, NamedForTheVersionTextAsGivenAndAbleToRun) {
    for (std::string_view version : {"0.4.0", " 0.4.0", "0.4.0\t", "été"}) {
        SCOPED_TRACE(std::string(version));
        const std::string bytes = "installer " + std::string(version);
        auto file = write_installer(version, bytes);
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(*file, folder_ / ("Velmorant-update-" + std::string(version) + ".exe"));
        EXPECT_EQ(file_contents(*file), bytes);
        struct stat status {};
        ASSERT_EQ(::stat(file->c_str(), &status), 0);
        EXPECT_EQ(status.st_mode, S_IFREG | 0700);
    }
}

TEST_F(InstallerFile, ReplacesAFileOfTheSameName) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    const fs::path old = folder_ / "Velmorant-update-0.4.0.exe";
    std::ofstream(old) << "an older and much longer download";
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
    auto file = write_installer("0.4.0", "new");
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(*file, old);
    EXPECT_EQ(file_contents(old), "new");
    EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_all);
}

// A link put in the file's place is not followed: what it names stays as it was.
TEST_F(InstallerFile, DoesNotFollowALinkInItsPlace) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    const fs::path target = scratch_.path() / "target";
    std::ofstream(target) << "untouched";
    fs::create_symlink(target, folder_ / "Velmorant-update-0.4.0.exe");
    auto file = write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(),
              "Écriture impossible : Too many levels of symbolic links (os error 40)");
    EXPECT_EQ(file_contents(target), "untouched");
}

TEST_F(InstallerFile, AFolderThatIsNotPrivateIsAWriteFailure) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::all);
    auto file = write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "Écriture impossible : Operation not permitted (os error 1)");
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
}  // namespace velmorant::updater
