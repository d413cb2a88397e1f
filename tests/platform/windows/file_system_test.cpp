/*
 * Tests create_folder_tree in a scratch folder. It makes every missing level of a nested path,
 * including a non-ASCII name, and succeeds again on a tree that exists. When a file stands in the
 * way, it fails with the system's already-exists text.
 */
#include "platform/file_system.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/system_error.hpp"
#include "support/scratch_folder.hpp"

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderTree, CreatesEveryMissingParentAndAcceptsAnExistingTree) {
    testing::ScratchFolder scratch;
    const fs::path deep = scratch.path() / "a" / L"\u00e9t\u00e9" / "c";

    EXPECT_TRUE(platform::create_folder_tree(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    // A second call on the tree, which now exists, still succeeds.
    EXPECT_TRUE(platform::create_folder_tree(deep));
}

TEST(FolderTree, FileInTheWayFailsWithTheErrorOfThatFolder) {
    testing::ScratchFolder scratch;
    std::ofstream(scratch.path() / "file") << "in the way";
    const std::string refused = platform::system_error_text(ERROR_ALREADY_EXISTS);

    EXPECT_EQ(platform::create_folder_tree(scratch.path() / "file").error(), refused);
    // Under a file the first attempt finds no path; the file's own folder
    // then cannot be made.
    EXPECT_EQ(platform::create_folder_tree(scratch.path() / "file" / "a" / "b").error(), refused);
}

}  // namespace
}  // namespace velmorant::platform
