#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "base/hex_digit.hpp"
#include "platform/sha256.hpp"
#include "support/https_test_server.hpp"
#include "support/read_file.hpp"
#include "support/scoped_variable.hpp"
#include "support/scratch_folder.hpp"
#include "support/stand_in_installer.hpp"
#include "support/utf8_path.hpp"
#include "updater/update_check.hpp"
#include "windows/child_process.hpp"

namespace velmorant::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The update on WinHTTP against the loopback server that CTest started.
class WineUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server.available()) {
            GTEST_SKIP() << "no loopback HTTPS server";
        }
    }

    updater::UpdateServers servers() const {
        return {server.host(), "backend.test", std::nullopt, std::nullopt};
    }

    testing::HttpsTestServer server;
    updater::PendingUpdate pending;
};

TEST_F(WineUpdate, TheCheckReadsTheManifestAsItArrives) {
    // The manifest opens with a member the updater does not use, holding nested arrays, objects
    // and null, so the reader must skip over arbitrary values before reaching version and url.
    server.put("windows.json",
               R"({"junk":[1,{"a":null}],"version":"0.4.0","url":"https://backend.test/s.exe",)"
               R"("sha256":")" +
                   std::string(64, 'a') + R"(","size":5,"minVersion":"0.3.1"})");
    auto offered = updater::check_for_update(pending, servers());
    ASSERT_TRUE(offered) << offered.error();
    // The outer result is whether the check worked; the inner optional is whether an update is
    // offered.
    ASSERT_TRUE(*offered);
    EXPECT_EQ((*offered)->version, "0.4.0");
    // With minVersion given in this manifest, the offer is expected to be marked mandatory.
    EXPECT_TRUE((*offered)->mandatory);
    // The check also fills pending, the state that the test fixture keeps between calls.
    EXPECT_TRUE(pending.release);

    // This put changes how the server answers the next request rather than adding a file.
    server.put("route", "/wrong-then-stall");
    const auto start = std::chrono::steady_clock::now();
    auto wrong = updater::check_for_update(pending, servers());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(wrong);
    // The error points at column 12, where the body stops being JSON, so the check has to fail on
    // the bytes already received instead of waiting for the stalled rest; the 60 s bound below
    // holds it to that.
    EXPECT_EQ(wrong.error(),
              "Manifeste de mise à jour illisible : Failed to read JSON: expected value at "
              "line 1 column 12");
    EXPECT_LT(elapsed, 60s);
    std::cout << "wrong manifest answered after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
}

// Download through a redirect, from an address with a space in its path as
// a manifest may write it, length and digest, the file in the temporary
// folder, the installer started, and the process ended with 0.
TEST_F(WineUpdate, InstallsThroughARedirectAndStartsTheInstaller) {
    testing::ScratchFolder scratch;
    testing::make_stand_in_installer(scratch.path() / L"x.exe");
    const std::string bytes = testing::file_contents(scratch.path() / L"x.exe");
    ASSERT_FALSE(bytes.empty());
    server.put("Velmorant setup.exe", bytes);
    const auto digest = platform::sha256(bytes);

    const fs::path record = scratch.path() / L"record";
    const fs::path temporary = scratch.path() / L"tmp";
    fs::create_directory(temporary);
    // TMP is pointed at the scratch folder so that the downloaded installer lands where the test
    // can look for it.
    testing::ScopedVariable temporary_variable("TMP", testing::utf8(temporary));
    testing::ScopedVariable record_variable(testing::RECORD_VARIABLE, testing::utf8(record));
    // The address goes through /moved/, so the download must follow a redirect before it reaches
    // the file.
    testing::ScopedVariable url_variable("VELMORANT_TEST_RELEASE_URL",
                                         server.url("/moved/file/Velmorant setup.exe"));
    testing::ScopedVariable size_variable("VELMORANT_TEST_RELEASE_SIZE",
                                          std::to_string(bytes.size()));
    testing::ScopedVariable digest_variable("VELMORANT_TEST_RELEASE_SHA256", hex_lower(digest));
    // The install runs in a child process of this test program, so its exit code can be checked.
    testing::ChildRun run = testing::run_this_program_with(testing::INSTALL_UPDATE);

    EXPECT_EQ(run.exit_code, 0u) << run.standard_error;
    // The installer is saved in TMP under a name carrying the offered version, 0.4.0.
    const fs::path installer = temporary / L"Velmorant-update-0.4.0.exe";
    EXPECT_EQ(testing::wait_for_record(record),
              testing::record_of_update_start(installer, fs::current_path()));
    EXPECT_EQ(fs::file_size(installer), bytes.size());
}

}  // namespace
}  // namespace velmorant::updater
