#include "offline/offline_mark.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_config.hpp"
#include "app/program_commands.hpp"
#include "platform/system_error.hpp"
#include "support/headless_invoke.hpp"
#include "support/read_file.hpp"
#include "support/scratch_folder.hpp"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

#include "platform/app_data_dir.hpp"
#include "windows/roaming_folder_override.hpp"
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

#include "support/scoped_variable.hpp"

extern char** environ;
#endif

namespace velmorant::offline {
namespace {

namespace fs = std::filesystem;
using shell::Answer;
using testing::file_contents;

#ifdef _WIN32
// The system's codes for a file that cannot take a folder's place, and for a
// folder that cannot be made where a file is.
constexpr int MARK_IS_A_FOLDER = ERROR_ACCESS_DENIED;
constexpr int FILE_IN_PLACE_OF_FOLDER = ERROR_ALREADY_EXISTS;

fs::path created_folder(const fs::path& folder) {
    fs::create_directory(folder);
    return folder;
}
#else
constexpr int MARK_IS_A_FOLDER = EISDIR;
constexpr int FILE_IN_PLACE_OF_FOLDER = EEXIST;

// A run of this program started with this variable set answers, by its exit
// status, whether it sees the mark, and ends before any test runs.
constexpr const char* PROBE_VARIABLE = "VELMORANT_OFFLINE_MARK_PROBE";
constexpr int PROBE_SEES_MARK = 3;
constexpr int PROBE_SEES_NONE = 4;

[[maybe_unused]] const bool probe_run = [] {
    if (std::getenv(PROBE_VARIABLE) != nullptr) {
        ApplicationConfig config = make_application_config();
        auto answer = testing::invoke(dispatch_command, "is_offline_ready", json::Object{},
                                      {config.identifier, nullptr});
        bool seen = answer && *answer == Answer::success(true);
        std::_Exit(seen ? PROBE_SEES_MARK : PROBE_SEES_NONE);
    }
    return false;
}();

// The exit status of a new run of this program as a probe, or -1.
int probe_in_new_process() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    variables.push_back(std::string(PROBE_VARIABLE) + "=1");
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

#endif

std::vector<std::string> entry_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void write_file(const fs::path& file, std::string_view contents) {
    std::ofstream(file, std::ios::binary) << contents;
}

// The two commands, on an application-data folder of the test's own.
class OfflineMark : public ::testing::Test {
  protected:
    shell::AppHandle app() const { return {config_.identifier, nullptr}; }

    Answer call(const char* name, shell::Payload payload) const {
        auto answer = testing::invoke(dispatch_command, name, std::move(payload), app());
        return answer ? *answer : Answer::fail("no answer");
    }
    Answer is_ready() const { return call("is_offline_ready", json::Object{}); }
    Answer set_ready(bool ready) const {
        return call("set_offline_ready", json::Object{{"ready", ready}});
    }

    const testing::ScratchFolder scratch_;
    const fs::path root_ = scratch_.path();
#ifdef _WIN32
    // The system names a roaming folder only while it exists.
    const fs::path app_data_ = created_folder(root_ / "Roaming");
    const testing::RoamingFolderOverride override_{app_data_};
    // The first folder that a command makes.
    const fs::path first_made_ = app_data_ / "net.orvek.quenda";
#else
    // A fresh home: the configuration home and its parent do not exist yet,
    // so the first command has to create every folder down to the data
    // folder.
    const fs::path app_data_ = root_ / "xdg" / "config";
    const fs::path first_made_ = root_ / "xdg";
    const fs::path home_ = root_ / "home";
    testing::ScopedVariable xdg_{"XDG_CONFIG_HOME", app_data_.string()};
    testing::ScopedVariable home_variable_{"HOME", home_.string()};
#endif
    const fs::path data_folder_ = app_data_ / "net.orvek.quenda";
    const fs::path mark_ = data_folder_ / "offline-ready";
    const ApplicationConfig config_ = make_application_config();
};

const Answer NULL_ANSWER = Answer::success(nullptr);

TEST_F(OfflineMark, FreshAccountAnswersFalseAndCreatesTheDataFolder) {
    ASSERT_FALSE(fs::exists(first_made_));

    EXPECT_EQ(is_ready(), Answer::success(false));
    EXPECT_TRUE(fs::is_directory(data_folder_));
    EXPECT_TRUE(fs::is_empty(data_folder_));
    EXPECT_EQ(call("is_offline_ready", shell::RawBytes{{1, 2}}), Answer::success(false));
}

TEST_F(OfflineMark, SettingWritesExactlyOneByteAndReplacesOldContent) {
    EXPECT_EQ(set_ready(true), NULL_ANSWER);
    EXPECT_EQ(file_contents(mark_), "\x31");
    EXPECT_EQ(is_ready(), Answer::success(true));

    write_file(mark_, "left by an older run\r\n");
    EXPECT_EQ(set_ready(true), NULL_ANSWER);
    EXPECT_EQ(file_contents(mark_), "1");
    // The temporary file that carried the byte is gone.
    EXPECT_EQ(entry_names(data_folder_), std::vector<std::string>{"offline-ready"});
}

TEST_F(OfflineMark, WritingRemovesTemporariesLeftByAnEndedRun) {
    EXPECT_EQ(is_ready(), Answer::success(false));
    for (const char* left : {".offline-ready.a1B2c3", ".offline-ready.4242-7"}) {
        write_file(data_folder_ / left, "1");
    }
    write_file(data_folder_ / "offline-ready.keep", "other");
    fs::create_directory(data_folder_ / ".offline-ready.folder");
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        write_file(data_folder_ / ".offline-ready.Zz9Yy8", "1");
        EXPECT_EQ(set_ready(ready), NULL_ANSWER);
        auto names = entry_names(data_folder_);
        std::erase(names, "offline-ready");
        EXPECT_EQ(names, (std::vector<std::string>{".offline-ready.folder", "offline-ready.keep"}));
    }
}

TEST_F(OfflineMark, ClearingDeletesEvenAReadOnlyMarkAndIgnoresItsAbsence) {
    EXPECT_EQ(set_ready(false), NULL_ANSWER);
    EXPECT_TRUE(fs::is_directory(data_folder_));

    ASSERT_EQ(set_ready(true), NULL_ANSWER);
    fs::permissions(mark_, fs::perms::owner_read);
    EXPECT_EQ(set_ready(false), NULL_ANSWER);
    EXPECT_FALSE(fs::exists(fs::symlink_status(mark_)));
    EXPECT_EQ(is_ready(), Answer::success(false));
}

TEST_F(OfflineMark, FolderNamedLikeTheMarkCountsAsSetAndStays) {
    fs::create_directories(mark_);

    EXPECT_EQ(is_ready(), Answer::success(true));
    // An empty folder: deleting it as a folder would succeed, so this shows
    // that clearing only ever deletes files.
    EXPECT_EQ(set_ready(false), NULL_ANSWER);
    EXPECT_TRUE(fs::is_directory(mark_));

    // A file cannot take the place of a folder: the move fails.
    Answer refused = set_ready(true);
    EXPECT_EQ(refused, Answer::fail(platform::system_error_text(MARK_IS_A_FOLDER)));
    EXPECT_TRUE(refused.failure.ends_with(" (os error " + std::to_string(MARK_IS_A_FOLDER) + ")"))
        << refused.failure;
    EXPECT_TRUE(fs::is_directory(mark_));
    EXPECT_EQ(entry_names(data_folder_), std::vector<std::string>{"offline-ready"});
}

TEST_F(OfflineMark, BlockedDataFolderReadsFalseAndRefusesWithTheCreationError) {
    struct Case {
        const char* name;
        fs::path blocking_file;
        int code;  // of the folder creation that fails
    };
    const Case cases[] = {
        {"file in place of the data folder", data_folder_, FILE_IN_PLACE_OF_FOLDER},
#ifndef _WIN32
        {"file in place of the configuration home", app_data_, ENOTDIR},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(first_made_);
        fs::create_directories(c.blocking_file.parent_path());
        write_file(c.blocking_file, "in the way");

        EXPECT_EQ(is_ready(), Answer::success(false));
        const Answer refused = Answer::fail(platform::system_error_text(c.code));
        EXPECT_EQ(set_ready(true), refused);
        EXPECT_EQ(set_ready(false), refused);
        EXPECT_TRUE(refused.failure.ends_with(" (os error " + std::to_string(c.code) + ")"));
        EXPECT_EQ(file_contents(c.blocking_file), "in the way");
    }
}

TEST_F(OfflineMark, RefusedReadyTouchesNoFolder) {
    const std::string prefix = "invalid args `ready` for command `set_offline_ready`: ";
    struct Case {
        shell::Payload payload;
        std::string reason;
    };
    const Case cases[] = {
        {json::Object{}, "command set_offline_ready missing required key ready"},
        {json::Object{{"ready", "true"}}, "invalid type: string \"true\", expected a boolean"},
        {json::Object{{"ready", 1}}, "invalid type: integer `1`, expected a boolean"},
        {json::Object{{"ready", nullptr}}, "invalid type: null, expected a boolean"},
        {json::Value(true), "command set_offline_ready missing required key ready"},
        {shell::RawBytes{{1}},
         "command set_offline_ready expected a value for key ready but the IPC call used a "
         "bytes payload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(call("set_offline_ready", c.payload), Answer::fail(prefix + c.reason));
        EXPECT_FALSE(fs::exists(first_made_));
    }
}

#ifdef _WIN32
TEST_F(OfflineMark, RoamingFolderIsTheOneTheSystemNames) {
    EXPECT_EQ(platform::roaming_app_data_dir(), app_data_);
}

TEST_F(OfflineMark, UnknownPathWhenTheSystemNamesNoRoamingFolder) {
    fs::remove(app_data_);

    EXPECT_EQ(platform::roaming_app_data_dir(), std::nullopt);
    EXPECT_EQ(is_ready(), Answer::success(false));
    EXPECT_EQ(set_ready(true), Answer::fail("unknown path"));
    EXPECT_EQ(set_ready(false), Answer::fail("unknown path"));
}

TEST(RoamingFolder, IsTheAccountsApplicationDataFolder) {
    const char* expected = std::getenv("APPDATA");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(platform::roaming_app_data_dir(), fs::path(expected));
}
#else
TEST_F(OfflineMark, DataFolderFollowsTheConfigurationHome) {
    struct Case {
        const char* name;
        std::optional<std::string> config_home;
        fs::path expected;
    };
    const Case cases[] = {
        {"absolute config home", app_data_.string(), data_folder_},
        {"no config home", std::nullopt, home_ / ".config" / "net.orvek.quenda"},
        {"relative config home", "relative/config", home_ / ".config" / "net.orvek.quenda"},
        {"empty config home", "", home_ / ".config" / "net.orvek.quenda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(first_made_);
        fs::remove_all(home_);
        xdg_.assign(c.config_home);

        auto path = offline_flag_path(app());
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, c.expected / "offline-ready");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(OfflineMark, ANewRunOfTheProgramSeesTheMark) {
    EXPECT_EQ(probe_in_new_process(), PROBE_SEES_NONE);
    ASSERT_EQ(set_ready(true), NULL_ANSWER);
    EXPECT_EQ(probe_in_new_process(), PROBE_SEES_MARK);
    ASSERT_EQ(set_ready(false), NULL_ANSWER);
    EXPECT_EQ(probe_in_new_process(), PROBE_SEES_NONE);
}

TEST_F(OfflineMark, LinksAreFollowed) {
    const fs::path target = root_ / "target";
    struct Case {
        const char* name;
        void (*make_target)(const fs::path&);
        bool ready;
    };
    const Case cases[] = {
        {"link to a file", [](const fs::path& t) { write_file(t, "x"); }, true},
        {"link to a folder", [](const fs::path& t) { fs::create_directory(t); }, true},
        {"dangling link", [](const fs::path&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(target);
        fs::create_directories(data_folder_);
        fs::remove(mark_);
        c.make_target(target);
        fs::create_symlink(target, mark_);

        EXPECT_EQ(is_ready(), Answer::success(c.ready));
    }
}

TEST_F(OfflineMark, UnknownPathWithoutAnAbsoluteHome) {
    struct Case {
        std::optional<std::string> config_home;
        std::optional<std::string> home;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", ""},
        {"relative/config", "relative/home"},
        {std::nullopt, "relative/home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config_home.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        xdg_.assign(c.config_home);
        home_variable_.assign(c.home);

        EXPECT_EQ(is_ready(), Answer::success(false));
        EXPECT_EQ(set_ready(true), Answer::fail("unknown path"));
        EXPECT_EQ(set_ready(false), Answer::fail("unknown path"));
    }
}

#endif

}  // namespace
}  // namespace velmorant::offline
