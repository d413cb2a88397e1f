/*
 * Tests write_installer and describe_write_error. The installer is written to the account's
 * temporary location under a name built from the version text exactly as given. On POSIX the file
 * has mode 0700. A file of the same name is replaced, and a missing folder fails at the write. On
 * POSIX a symbolic link in the file's place and a folder open to others are also refused. The
 * fixture points TMP on Windows, or XDG_RUNTIME_DIR with a TMPDIR that does not exist elsewhere,
 * at a scratch folder.
 */
#include "updater/installer_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/system_error.hpp"
#include "support/read_file.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "support/utf8_path.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::file_contents;
using velmorant::testing::ScopedVariable;
using velmorant::testing::utf8;

fs::path utf8_path(std::string_view text) {
    // The UTF-8 bytes go through u8string, so "été" gives the same native path as the one the
    // writer builds on every platform.
    return std::u8string(text.begin(), text.end());
}

TEST(DescribeWriteError, NothingForSuccessElseTheSystemsText) {
    EXPECT_EQ(describe_write_error({}), std::nullopt);
    // An empty result describes nothing, and a failure's system text follows the French prefix
    // unchanged.
    EXPECT_EQ(describe_write_error(fail("No space left on device (os error 28)")),
              "Écriture impossible : No space left on device (os error 28)");
}

// The installer goes to the account's temporary folder: on Windows the
// folder of TMP, on Linux the private folder in the session's runtime folder.
class InstallerFile : public ::testing::Test {
  protected:
    // Only named_ is created, and gone_ never is.
    InstallerFile() { fs::create_directory(named_); }

    velmorant::testing::ScratchFolder scratch_;
    const fs::path named_ = scratch_.path() / "temp";
    const fs::path gone_ = scratch_.path() / "gone";
#ifdef _WIN32
    ScopedVariable variable_{"TMP", utf8(named_)};
    const fs::path folder_ = named_;
    static constexpr int FOLDER_GONE = ERROR_PATH_NOT_FOUND;
#else
    ScopedVariable variable_{"XDG_RUNTIME_DIR", named_.string()};
    // Without the runtime folder the shared one is taken, and it is gone too.
    ScopedVariable fallback_{"TMPDIR", gone_.string()};
    // On POSIX the writer adds its own private "velmorant" folder.
    const fs::path folder_ = named_ / "velmorant";
    static constexpr int FOLDER_GONE = ENOENT;
#endif
};

TEST_F(InstallerFile, NamedForTheVersionTextAsGivenAndAbleToRun) {
    const std::vector<std::string_view> versions = {
        "0.4.0",   " 0.4.0", "été", " 0.4.0 été",
#ifndef _WIN32
        "0.4.0\t",  // Windows allows no control character in a file name
#endif
    };
    for (std::string_view version : versions) {
        SCOPED_TRACE(std::string(version));
        const std::string bytes = "installer " + std::string(version);
        auto file = write_installer(version, bytes);
        ASSERT_TRUE(file) << file.error();
        EXPECT_EQ(
            file->native(),
            (folder_ / utf8_path("Velmorant-update-" + std::string(version) + ".exe")).native());
        EXPECT_EQ(file_contents(*file), bytes);
#ifndef _WIN32
        struct stat status {};
        ASSERT_EQ(::stat(file->c_str(), &status), 0);
        // Exactly a regular file with owner read, write and execute, and nothing for group or
        // others.
        EXPECT_EQ(status.st_mode, S_IFREG | 0700);
#endif
    }
}

TEST_F(InstallerFile, ReplacesAFileOfTheSameName) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    const fs::path old = folder_ / "Velmorant-update-0.4.0.exe";
    std::ofstream(old) << "an older and much longer download";
    // The old file is 0600 and longer than the new content.
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
    auto file = write_installer("0.4.0", "new");
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(*file, old);
    EXPECT_EQ(file_contents(old), "new");
#ifndef _WIN32
    // Replacing the file also resets its permissions to 0700.
    EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_all);
#endif
}

TEST_F(InstallerFile, AFolderThatIsGoneFailsAtTheWrite) {
    // Only the main variable moves. On POSIX the TMPDIR fallback also names the folder that does
    // not exist, so both lead to ENOENT.
    variable_.assign(utf8(gone_));
    auto file = write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "Écriture impossible : " + platform::system_error_text(FOLDER_GONE));
}

#ifndef _WIN32
// A link put in the file's place is not followed: what it names stays as it was.
TEST_F(InstallerFile, DoesNotFollowALinkInItsPlace) {
    fs::create_directory(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    const fs::path target = scratch_.path() / "target";
    std::ofstream(target) << "untouched";
    fs::create_symlink(target, folder_ / "Velmorant-update-0.4.0.exe");
    auto file = write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    // ELOOP shows the writer refused to open through the link.
    EXPECT_EQ(file.error(),
              "Écriture impossible : Too many levels of symbolic links (os error 40)");
    EXPECT_EQ(file_contents(target), "untouched");
}

TEST_F(InstallerFile, AFolderThatIsNotPrivateIsAWriteFailure) {
    fs::create_directory(folder_);
    // perms::all is 0777. The folder is refused with EPERM and stays empty.
    fs::permissions(folder_, fs::perms::all);
    auto file = write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(), "Écriture impossible : Operation not permitted (os error 1)");
    EXPECT_TRUE(fs::is_empty(folder_));
}

#endif

}  // namespace
}  // namespace velmorant::updater
