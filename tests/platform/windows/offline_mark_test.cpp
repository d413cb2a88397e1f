/*
 * Tests the offline-ready mark, a file in the application's data folder under the roaming folder.
 * The fixture makes a Roaming folder in a scratch folder and overrides the roaming folder with it,
 * so the mark lives at Roaming/net.orvek.quenda/offline-ready. The tests cover a fresh account, a
 * mark written through a temporary file, clearing a read-only mark, a folder or file in the way,
 * and a roaming folder that does not exist.
 */
#include "offline/offline_mark.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/app_config.hpp"
#include "platform/app_data_dir.hpp"
#include "platform/system_error.hpp"
#include "windows/roaming_folder_override.hpp"
#include "windows/scratch_folder.hpp"

namespace velmorant::offline {
namespace {

namespace fs = std::filesystem;

std::string file_contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode writes the text byte for byte, with no change to line ends.
void write_file(const fs::path& file, std::string_view contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

std::vector<std::string> entry_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the folder it made, so a member initializer can create it before the override that
// points to it.
fs::path created_folder(const fs::path& folder) {
    fs::create_directory(folder);
    return folder;
}

// The commands' own operations, on a roaming folder of the test's own.
class OfflineMark : public ::testing::Test {
  protected:
    shell::AppHandle app() const { return {config_.identifier, nullptr}; }
    bool is_ready() const { return is_offline_ready(app()); }
    // The failure text, or none when the mark was set or cleared.
    std::optional<std::string> set_ready(bool ready) const {
        auto set = set_offline_ready(app(), ready);
        return set ? std::nullopt : std::optional(set.error());
    }

    const testing::ScratchFolder scratch_;
    // Members initialize in declaration order: the scratch folder, then Roaming inside it, then
    // the override on Roaming, and the config last.
    const fs::path roaming_ = created_folder(scratch_.path() / "Roaming");
    const testing::RoamingFolderOverride override_{roaming_};
    const fs::path data_folder_ = roaming_ / "net.orvek.quenda";
    const fs::path mark_ = data_folder_ / "offline-ready";
    const ApplicationConfig config_ = make_application_config();
};

TEST_F(OfflineMark, RoamingFolderIsTheOneTheSystemNames) {
    EXPECT_EQ(platform::roaming_app_data_dir(), roaming_);
}

TEST_F(OfflineMark, FreshAccountAnswersFalseAndCreatesTheDataFolder) {
    EXPECT_FALSE(is_ready());
    // Reading the mark already creates the data folder and leaves it empty.
    EXPECT_TRUE(fs::is_directory(data_folder_));
    EXPECT_TRUE(fs::is_empty(data_folder_));
}

TEST_F(OfflineMark, SettingWritesExactlyOneByteAndReplacesOldContent) {
    EXPECT_EQ(set_ready(true), std::nullopt);
    EXPECT_EQ(file_contents(mark_), "\x31");
    EXPECT_TRUE(is_ready());

    write_file(mark_, "left by an older run\r\n");
    EXPECT_EQ(set_ready(true), std::nullopt);
    // The 22-byte old text is replaced by the single byte, not overwritten at its start.
    EXPECT_EQ(file_contents(mark_), "1");
    // The temporary file that carried the byte is gone.
    EXPECT_EQ(entry_names(data_folder_), std::vector<std::string>{"offline-ready"});
}

TEST_F(OfflineMark, ClearingDeletesEvenAReadOnlyMarkAndIgnoresItsAbsence) {
    EXPECT_EQ(set_ready(false), std::nullopt);

    ASSERT_EQ(set_ready(true), std::nullopt);
    ASSERT_TRUE(SetFileAttributesW(mark_.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(set_ready(false), std::nullopt);
    // symlink_status looks at the entry itself, so no file and no link may remain.
    EXPECT_FALSE(fs::exists(fs::symlink_status(mark_)));
    EXPECT_FALSE(is_ready());
}

TEST_F(OfflineMark, FolderNamedLikeTheMarkCountsAsSetAndStays) {
    fs::create_directories(mark_);

    EXPECT_TRUE(is_ready());
    // Clearing leaves a folder with the mark's name in place and still succeeds.
    EXPECT_EQ(set_ready(false), std::nullopt);
    EXPECT_TRUE(fs::is_directory(mark_));

    // A file cannot take the place of a folder: the move is refused.
    EXPECT_EQ(set_ready(true), platform::system_error_text(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(fs::is_directory(mark_));
    EXPECT_EQ(entry_names(data_folder_), std::vector<std::string>{"offline-ready"});
}

TEST_F(OfflineMark, FileInPlaceOfTheDataFolderReadsFalseAndRefusesWithTheCreationError) {
    write_file(data_folder_, "in the way");

    // A file where the data folder belongs reads as not ready. Setting and clearing both fail with
    // the folder's creation error, and the file is left untouched.
    EXPECT_FALSE(is_ready());
    const std::string refused = platform::system_error_text(ERROR_ALREADY_EXISTS);
    EXPECT_EQ(set_ready(true), refused);
    EXPECT_EQ(set_ready(false), refused);
    EXPECT_EQ(file_contents(data_folder_), "in the way");
}

TEST_F(OfflineMark, UnknownPathWhenTheSystemNamesNoRoamingFolder) {
    // The system names a roaming folder only while it exists.
    fs::remove(roaming_);

    // Once Roaming is removed, the system names no roaming folder, so every call has no path to
    // use.
    EXPECT_EQ(platform::roaming_app_data_dir(), std::nullopt);
    EXPECT_FALSE(is_ready());
    EXPECT_EQ(set_ready(true), "unknown path");
    EXPECT_EQ(set_ready(false), "unknown path");
}

TEST(RoamingFolder, IsTheAccountsApplicationDataFolder) {
    // Without the override, the roaming folder must equal APPDATA from the test's environment.
    const char* expected = std::getenv("APPDATA");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(platform::roaming_app_data_dir(), fs::path(expected));
}

}  // namespace
}  // namespace velmorant::offline
