/*
 * Tests the update install from the pending release to the launch. The install_update command
 * refuses when nothing is pending. install_pending_update refuses before writing unless size and
 * digest match, and it replaces an earlier file. It reports request, read and address failures,
 * cuts an overlong body at the read limit, and ends the process after a check has offered a real
 * script. The fixture serves files from a loopback HTTPS server and points XDG_RUNTIME_DIR at a
 * scratch runtime folder. The installer therefore lands at
 * runtime/velmorant/Velmorant-update-0.4.0.exe.
 */
#include "updater/install_update.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "app/program_commands.hpp"
#include "base/hex_digit.hpp"
#include "platform/sha256.hpp"
#include "platform/system_error.hpp"
#include "support/headless_invoke.hpp"
#include "support/https_test_server.hpp"
#include "support/read_file.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "updater/installer_download.hpp"
#include "updater/manifest_rules.hpp"
#include "updater/update_check.hpp"

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;
using velmorant::testing::file_contents;

constexpr std::string_view INCOMPLETE = "Fichier de mise à jour incomplet.";
constexpr std::string_view WRONG_DIGEST =
    "Empreinte du fichier de mise à jour incorrecte : installation annulée.";

// Lower-case hexadecimal of the SHA-256, the form a manifest would announce.
std::string digest_of(std::string_view bytes) {
    return hex_lower(platform::sha256(bytes));
}

TEST(InstallUpdateCommand, NothingPendingIsRefusedWhateverThePayload) {
    auto state = std::make_shared<shell::ManagedState>();
    state->manage(std::make_shared<PendingUpdate>());
    // An empty object, an object carrying a url and raw bytes are all refused the same way, so the
    // payload cannot supply a release.
    const shell::Payload payloads[] = {json::Value(json::Object{}),
                                       json::Value(json::Object{{"url", "https://x/"}}),
                                       shell::RawBytes{{1, 2}}};
    for (const auto& payload : payloads) {
        auto answer = velmorant::testing::invoke(dispatch_command, "install_update", payload,
                                                 {"net.orvek.quenda", state});
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, shell::Answer::fail("Aucune mise à jour à installer."));
    }
    // The refusal leaves the pending state without a release.
    EXPECT_FALSE(state->get<PendingUpdate>()->release);
}

// Installs from a loopback HTTPS server into a private folder in a runtime
// folder of the test's own. The served installer is no program, so a run
// that gets as far as starting it fails there and the test goes on.
class InstallUpdate : public ::testing::Test {
  protected:
    InstallUpdate() {
        // Only the runtime folder is made. The private "velmorant" folder inside it is left for
        // the install to create.
        fs::create_directory(runtime_);
        server_.put("installer.exe", INSTALLER);
    }

    Release release(std::string path, std::uint64_t size, std::string sha256) const {
        Release release;
        release.version = "0.4.0";
        release.url = server_.url(path);
        release.sha256 = std::move(sha256);
        release.size = size;
        return release;
    }

    std::string install(const Release& pending) const {
        // The release is placed in the shared state, as a check would leave it, before the install
        // reads it.
        state_->release = pending;
        const Result<void> installed = install_pending_update(state_, certificate_);
        // The attempt must leave the pending release's address, digest and size untouched,
        // whatever the outcome.
        EXPECT_TRUE(state_->release && state_->release->url == pending.url &&
                    state_->release->sha256 == pending.sha256 &&
                    state_->release->size == pending.size)
            << "the pending release changed";
        // Success maps to the marker "<installed>" so that each case compares a single string.
        return installed ? "<installed>" : installed.error();
    }

    // Nothing was written if the private folder does not exist or is empty.
    bool nothing_written() const { return !fs::exists(folder_) || fs::is_empty(folder_); }

    // These bytes are not runnable, so a run that passes the checks fails at the launch with
    // ENOEXEC.
    static constexpr std::string_view INSTALLER = "MZ not really a program, but the bytes served";
    velmorant::testing::HttpsTestServer server_;
    velmorant::testing::ScratchFolder scratch_;
    const fs::path runtime_ = scratch_.path() / "runtime";
    const fs::path folder_ = runtime_ / "velmorant";
    const fs::path file_ = folder_ / "Velmorant-update-0.4.0.exe";
    // Members are built in declaration order, so runtime_ must stay above variable_, which reads
    // it.
    velmorant::testing::ScopedVariable variable_{"XDG_RUNTIME_DIR", runtime_.string()};
    const std::optional<fs::path> certificate_ = velmorant::testing::HttpsTestServer::certificate();
    std::shared_ptr<PendingUpdate> state_ = std::make_shared<PendingUpdate>();
};

TEST_F(InstallUpdate, RefusesBeforeWritingAnythingUnlessLengthAndDigestMatch) {
    const std::string digest = digest_of(INSTALLER);
    std::string one_digit_off = digest;
    // Index 10 becomes another hex digit ('0' becomes '1', anything else becomes '0'), so the
    // digest stays well formed but wrong.
    one_digit_off[10] = one_digit_off[10] == '0' ? '1' : '0';
    struct Case {
        const char* what;
        std::uint64_t size;
        std::string sha256;
        std::string_view failure;
    };
    const Case cases[] = {
        {"body one byte short", INSTALLER.size() + 1, digest, INCOMPLETE},
        {"body one byte long", INSTALLER.size() - 1, digest, INCOMPLETE},
        {"one digit off", INSTALLER.size(), one_digit_off, WRONG_DIGEST},
        {"not hexadecimal", INSTALLER.size(), std::string(64, 'z'), WRONG_DIGEST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(install(release("/file/installer.exe", c.size, c.sha256)), c.failure);
        // Each refusal comes before the private folder is created or filled.
        EXPECT_TRUE(nothing_written());
    }
}

// Upper-case digits name the same digest; the file of the same name that a
// run before left is replaced, and stays once its start has failed.
TEST_F(InstallUpdate, WritesTheVerifiedBytesOverAFileOfTheSameName) {
    fs::create_directory(folder_);
    // owner_all (0700) makes the folder private, as the install requires.
    fs::permissions(folder_, fs::perms::owner_all);
    std::ofstream(file_) << "an earlier, longer download of the same version";
    std::string upper = digest_of(INSTALLER);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(install(release("/file/installer.exe", INSTALLER.size(), upper)),
              "Lancement de l'installateur impossible : " + platform::system_error_text(ENOEXEC));
    // The old text was longer, so an exact match shows the file was replaced, not overwritten in
    // place.
    EXPECT_EQ(file_contents(file_), INSTALLER);
}

TEST_F(InstallUpdate, RequestAndReadFailures) {
    struct Case {
        std::string path;
        std::uint64_t size;
        std::string failure_start;
    };
    const Case cases[] = {
        {"/status/404", 11,
         "Téléchargement impossible : " + server_.url("/status/404") + ": status code 404"},
        {"/short", 100, "Téléchargement interrompu : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // These requests fail before the digest matters, so the digest of "" serves every case.
        std::string failure = install(release(c.path, c.size, digest_of("")));
        // Only the start of each message is fixed, and the rest is compared no further.
        EXPECT_EQ(failure.substr(0, c.failure_start.size()), c.failure_start) << failure;
        EXPECT_TRUE(nothing_written());
    }
    // A release that no check made may name no address at all.
    Release unaddressed = release("/file/installer.exe", 11, digest_of(""));
    unaddressed.url = "https://";
    EXPECT_EQ(install(unaddressed), "Téléchargement impossible : https://: not a valid address");
    EXPECT_TRUE(nothing_written());
}

// The read stops at one byte more than any release may announce; the digest
// taken as the pieces arrived is that of the bytes kept.
TEST_F(InstallUpdate, AFarLongerBodyIsCutAtTheReadLimit) {
    // MAX_UPDATE_SIZE is the largest size a release may announce, and /endless/velmorant repeats
    // "velmorant" without end.
    const Release longest = release("/endless/velmorant", MAX_UPDATE_SIZE, digest_of(""));
    auto installer = download_installer(longest, certificate_);
    ASSERT_TRUE(installer) << installer.error();
    EXPECT_EQ(installer->bytes.size(), DOWNLOAD_READ_LIMIT);
    EXPECT_EQ(installer->bytes.substr(0, 18), "velmorantvelmorant");
    // The digest download_installer computed piece by piece matches a digest of the kept bytes
    // taken afterwards.
    EXPECT_EQ(installer->sha256, platform::sha256(installer->bytes));
    // Drops the bytes of the first download before the second one.
    installer = DownloadedInstaller{};
    // The body cut at the read limit is one byte longer than announced, so the install refuses it
    // as incomplete.
    EXPECT_EQ(install(longest), INCOMPLETE);
    EXPECT_TRUE(nothing_written());
}

// The installer, a script that records its arguments, offered by a check
// whose manifest names it with a space in the path, is fetched at the
// address as the check parsed it, runs, and the process ends with status 0;
// this happens in a child process.
TEST_F(InstallUpdate, StartsTheOfferedInstallerAndEndsTheProcess) {
    const fs::path record = scratch_.path() / "record";
    // The arguments go to a ".part" file, which is then renamed, so the record appears only once
    // it is whole.
    const std::string script = "#!/bin/sh\necho \"$@\" > " + record.string() + ".part\nmv " +
                               record.string() + ".part " + record.string() + "\n";
    server_.put("Velmorant setup.exe", script);
    // Served as windows.json, the manifest names the installer with an unencoded space in its URL.
    server_.put("windows.json", R"({"version":"0.4.0","url":")" +
                                    server_.url("/file/Velmorant setup.exe") + R"(","sha256":")" +
                                    digest_of(script) + R"(","size":)" +
                                    std::to_string(script.size()) + "}");
    // The test server's own host serves the manifest.
    const UpdateServers servers{server_.host(), "backend.test", certificate_, std::nullopt};
    auto offered = check_for_update(*state_, servers);
    ASSERT_TRUE(offered) << offered.error();
    // The outer check is the check's success and the inner one shows a release was offered.
    ASSERT_TRUE(*offered);
    pid_t child = fork();
    if (child == 0) {
        static_cast<void>(install_pending_update(state_, certificate_));
        // Status 99 marks a return from the install. _exit skips the parent's exit handlers in the
        // child.
        _exit(99);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A zero exit status shows the install ended the child process itself.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Polls at most 500 × 20 ms, that is 10 s, since the script may still be running after the
    // child has exited.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(file_contents(record), "/P /UPDATE /R\n");
    // The file holds the script, so the address with the space was fetched.
    EXPECT_EQ(file_contents(file_), script);
}

}  // namespace
}  // namespace velmorant::updater
