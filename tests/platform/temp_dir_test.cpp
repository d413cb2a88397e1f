/*
 * Checks where temporary_folder puts the program's temporary files and which folders it refuses.
 * On Windows it takes the folder named by TMP with a trailing backslash. On Linux it makes a
 * velmorant folder with mode 0700 inside XDG_RUNTIME_DIR. When that variable is unset, empty or
 * names a missing folder, it makes a velmorant-<euid> folder inside TMPDIR instead. A symbolic
 * link, a file, a folder open to group or others, or one owned by another user is refused with the
 * matching system error, and write_temporary_program fails the same way.
 */
#include "platform/temp_dir.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/system_error.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "support/utf8_path.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#endif

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::utf8;

// The account's setting that names where temporary files go, and the folder
// the program takes for `named`. Linux makes a private folder of its own in
// the session's runtime folder; Windows takes TMP's folder as it is.
#ifdef _WIN32
constexpr const char* SETTING = "TMP";
fs::path taken_for(const fs::path& named) {
    return named.native() + L"\\";
}
#else
constexpr const char* SETTING = "XDG_RUNTIME_DIR";
fs::path taken_for(const fs::path& named) {
    return named / "velmorant";
}
#endif

TEST(TemporaryFolderSetting, IsTheFolderTheAccountConfigures) {
    testing::ScratchFolder scratch;
    // The second folder's name has a space and non-ASCII letters, so the setting is read and
    // compared through UTF-8.
    for (const fs::path& folder : {scratch.path(), scratch.path() / u8"dossier \u00e9t\u00e9"}) {
        SCOPED_TRACE(utf8(folder));
        fs::create_directories(folder);
        ScopedVariable setting(SETTING, utf8(folder));
        auto temporary = platform::temporary_folder();
        ASSERT_TRUE(temporary) << temporary.error();
        EXPECT_EQ(temporary->native(), taken_for(folder).native());
    }
}

#ifndef _WIN32
mode_t mode_of(const fs::path& path) {
    struct stat status {};
    // lstat rather than stat, so a symbolic link reports its own mode instead of its target's.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

class TemporaryFolder : public ::testing::Test {
  protected:
    testing::ScratchFolder scratch_;
    const fs::path runtime_ = scratch_.path() / "runtime";
    const fs::path shared_ = scratch_.path() / "tmp";
    // Each effective user id gets its own folder name under the shared folder.
    const fs::path per_user_ = shared_ / ("velmorant-" + std::to_string(::geteuid()));
    // Both variables are set for every test and restored when the fixture ends; each test creates
    // the folders it needs.
    ScopedVariable runtime_variable_{"XDG_RUNTIME_DIR", runtime_.string()};
    ScopedVariable tmpdir_{"TMPDIR", shared_.string()};
};

TEST_F(TemporaryFolder, InTheRuntimeFolderWhenThereIsOne) {
    fs::create_directory(runtime_);
    fs::create_directory(shared_);
    auto folder = platform::temporary_folder();
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, runtime_ / "velmorant");
    EXPECT_EQ(mode_of(*folder), S_IFDIR | 0700);
    // With a usable runtime folder, the shared folder is left untouched.
    EXPECT_FALSE(fs::exists(per_user_));
}

// A runtime folder named but missing, or not named at all, or empty.
TEST_F(TemporaryFolder, ElseAFolderPerUserInTheSharedOne) {
    fs::create_directory(shared_);
    // The runtime variable names a folder that was never created, is unset, and is set empty in
    // turn; each case falls back to the per-user folder.
    for (std::optional<std::string> runtime :
         {std::optional<std::string>(runtime_.string()), std::optional<std::string>(),
          std::optional<std::string>("")}) {
        ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
        auto folder = platform::temporary_folder();
        ASSERT_TRUE(folder) << folder.error();
        EXPECT_EQ(*folder, per_user_);
        EXPECT_EQ(mode_of(*folder), S_IFDIR | 0700);
        // Made once, then found.
        EXPECT_TRUE(platform::temporary_folder());
    }
}

TEST_F(TemporaryFolder, RefusesWhatOthersCouldReachOrSwap) {
    fs::create_directory(shared_);
    const fs::path elsewhere = scratch_.path() / "elsewhere";
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int code;
    };
    // ELOOP for the link shows the folder is opened without following symbolic links. The other
    // cases show it must be a directory without group or other permissions.
    const Case cases[] = {
        {"a link to a private folder",
         [&] {
             fs::create_directory(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, per_user_);
         },
         ELOOP},
        {"a file", [&] { std::ofstream(per_user_) << "x"; }, ENOTDIR},
        {"a folder others may read",
         [&] {
             fs::create_directory(per_user_);
             fs::permissions(per_user_,
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
         },
         EPERM},
        {"a folder others may write",
         [&] {
             fs::create_directory(per_user_);
             fs::permissions(per_user_, fs::perms::owner_all | fs::perms::others_write);
         },
         EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with nothing at the per-user path or at the link's target.
        fs::remove_all(per_user_);
        fs::remove_all(elsewhere);
        c.prepare();
        auto folder = platform::temporary_folder();
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.error(), platform::system_error_text(c.code));
        // The write checks the folder it opened, and writes nothing there.
        auto written = platform::write_temporary_program("installer", "bytes");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), platform::system_error_text(c.code));
        // Nothing lands in the link's target, even though it is private to this user.
        EXPECT_FALSE(fs::exists(elsewhere / "installer"));
    }
}

TEST_F(TemporaryFolder, RefusesAFolderOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder away";
    }
    fs::create_directories(per_user_);
    fs::permissions(per_user_, fs::perms::owner_all);
    // Giving the folder to uid and gid 1 keeps mode 0700, so only its ownership can cause the
    // refusal.
    ASSERT_EQ(::chown(per_user_.c_str(), 1, 1), 0);
    auto folder = platform::temporary_folder();
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), platform::system_error_text(EPERM));
}

TEST_F(TemporaryFolder, FailsWhereNoFolderCanBeMade) {
    auto folder = platform::temporary_folder();  // the shared folder is missing
    ASSERT_FALSE(folder);
    // Neither the runtime folder nor the shared folder exists, and the shared one is not created.
    EXPECT_EQ(folder.error(), platform::system_error_text(ENOENT));
}

#endif

}  // namespace
}  // namespace velmorant::platform
