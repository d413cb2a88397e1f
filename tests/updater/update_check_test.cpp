/*
 * Tests check_for_update against a local HTTPS test server. The check fetches the manifest, reads
 * it with read_release, and stores a newer release into a PendingUpdate or clears it when none is
 * newer. In these cases 0.3.0 is not offered and 0.4.0 is. The fixture serves bodies and routes
 * through the server and builds UpdateServers that point at it with its certificate. It reads the
 * pending version under the PendingUpdate mutex. The tests cover the mandatory flag, French
 * failure texts that leave the pending release in place, a check running beside an installation,
 * peak memory, deadlines, hostile redirects and the check_update command.
 */
#include "updater/update_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "commands/command_registry.hpp"
#include "json/writer.hpp"
#include "shell/bridge_protocol.hpp"
#include "support/headless_invoke.hpp"
#include "support/https_test_server.hpp"
#include "updater/check_update_command.hpp"
#include "updater/install_update.hpp"

namespace velmorant::updater {
namespace {

using namespace std::chrono_literals;
using testing::HttpsTestServer;

// 64 characters, the length of a hex SHA-256. Every served manifest and the installation test use
// it.
const std::string DIGEST(64, 'a');

// The version text is inserted raw, so callers can pass JSON escapes such as \\n. extra goes in
// before the closing brace and must begin with a comma.
std::string manifest(const std::string& version, const std::string& extra = "") {
    return R"({"version":")" + version + R"(","url":"https://backend.test/setup.exe","sha256":")" +
           DIGEST + R"(","size":5,"notes":"Nouveautés")" + extra + "}";
}

class UpdateCheckTest : public ::testing::Test {
  protected:
    // Host, the name backend.test and the test certificate, with the program's own deadlines,
    // which AWrongByteIsAnsweredBeforeTheServerStalls relies on.
    UpdateServers servers() const {
        return {server.host(), "backend.test", HttpsTestServer::certificate(), std::nullopt};
    }

    // The same, with deadlines of the test's choosing, for servers that
    // never answer.
    UpdateServers servers_with(std::chrono::milliseconds connect_timeout,
                               std::chrono::milliseconds request_timeout) const {
        UpdateServers with = servers();
        platform::HttpsSettings settings;
        settings.trusted_certificate_file = HttpsTestServer::certificate();
        settings.connect_timeout = connect_timeout;
        settings.request_timeout = request_timeout;
        with.client_settings = settings;
        return with;
    }

    // Serves `body` as the manifest and checks it.
    Result<std::optional<AvailableUpdate>> check_body(const std::string& body) {
        // windows.json is the manifest the check requests, as /releases/windows.json in the
        // failure texts shows.
        server.put("windows.json", body);
        return check_for_update(pending, servers());
    }

    // Serves the manifest as the test server's `route` and checks it.
    Result<std::optional<AvailableUpdate>> check_route(const std::string& route,
                                                       const UpdateServers& with) {
        server.put("route", route);
        return check_for_update(pending, with);
    }

    // One check_update call through the command registry, as the page
    // makes it, the check storing into `shared_pending`.
    std::optional<shell::Answer> call_check_update(const shell::Payload& payload) {
        // A fresh registry holding only CheckUpdate. The ManagedState manages shared_pending, so
        // the command stores there and never into the fixture's pending.
        commands::CommandRegistry registry;
        registry.add(commands::CommandId::CheckUpdate, check_update_command(servers()));
        shell::InvokeHandler handler = [&](shell::CommandCall& call) {
            return registry.dispatch(call);
        };
        auto state = std::make_shared<shell::ManagedState>();
        state->manage(shared_pending);
        return testing::invoke(handler, "check_update", payload, {"net.orvek.quenda", state});
    }

    std::optional<std::string> pending_version() {
        // Reads under the PendingUpdate mutex, so a check running on another thread cannot be read
        // halfway through.
        std::lock_guard lock(pending.mutex);
        return pending.release ? std::optional(pending.release->version) : std::nullopt;
    }

    HttpsTestServer server;
    PendingUpdate pending;
    // Kept apart from pending so the command tests see only what reached the command through
    // ManagedState.
    std::shared_ptr<PendingUpdate> shared_pending = std::make_shared<PendingUpdate>();
};

TEST_F(UpdateCheckTest, OffersANewerReleaseAndForgetsItWhenNoneIsNewer) {
    // The \\n is a JSON escape, so the stored version holds a real newline. It still counts as
    // 0.4.0, newer than 0.3.0, but is reported and stored untrimmed. minVersion 0.3.1 lies above
    // the current version, which makes the update mandatory.
    auto offered = check_body(manifest(" 0.4.0\\n", R"(,"minVersion":"0.3.1")"));
    ASSERT_TRUE(offered) << offered.error();
    ASSERT_TRUE(*offered);
    EXPECT_EQ(json::write((*offered)->to_json()),
              R"({"version":" 0.4.0\n","notes":"Nouveautés","mandatory":true})");
    EXPECT_EQ(pending_version(), " 0.4.0\n");

    // An equal version is not offered and also clears the release stored just before.
    auto same = check_body(manifest("0.3.0"));
    ASSERT_TRUE(same) << same.error();
    EXPECT_FALSE(*same);
    EXPECT_EQ(pending_version(), std::nullopt);
}

TEST_F(UpdateCheckTest, MandatoryOnlyBelowAValidMinimum) {
    const struct {
        std::string extra;
        bool mandatory;
    } cases[] = {
        {R"(,"minVersion":"0.3.1")", true},
        {R"(,"minVersion":"0.3.0")", false},
        {R"(,"minVersion":"0.2.9")", false},
        {R"(,"minVersion":null)", false},
        {"", false},
        {R"(,"minVersion":"soon")", false},
    };
    for (const auto& c : cases) {
        // +0.+10.+0 parses as 0.10.0, newer only because the parts compare as numbers. Only 0.3.1
        // lies above 0.3.0. An equal or lower minimum, a null, a missing one and the unparsable
        // "soon" all leave the update optional.
        auto offered = check_body(manifest("+0.+10.+0", c.extra));
        ASSERT_TRUE(offered && *offered) << c.extra;
        EXPECT_EQ((*offered)->mandatory, c.mandatory) << c.extra;
    }
}

TEST_F(UpdateCheckTest, AFailedCheckKeepsThePendingRelease) {
    // 1.0.0 is stored first so each later failure can be seen to leave it in place.
    ASSERT_TRUE(check_body(manifest("1.0.0")));
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {manifest("0.4"), "Manifeste de mise à jour invalide."},
        {"null",
         "Manifeste de mise à jour illisible : Failed to read JSON: invalid type: null, "
         "expected struct Release at line 1 column 4"},
    };
    // 0.4 reads as JSON but has only two parts, so it is invalid rather than unreadable. null
    // fails inside read_release, and the reader's message follows "Failed to read JSON: ".
    for (const auto& c : cases) {
        auto checked = check_body(c.body);
        ASSERT_FALSE(checked) << c.body;
        EXPECT_EQ(checked.error(), c.expected);
    }
    auto missing = check_route("/status/404", servers());
    ASSERT_FALSE(missing);
    // The address ends in ?t= and a changing number, so only the start and the status at the end
    // are compared.
    const std::string address = "https://" + server.host() + "/releases/windows.json?t=";
    EXPECT_TRUE(missing.error().starts_with("Manifeste de mise à jour injoignable : " + address))
        << missing.error();
    EXPECT_TRUE(missing.error().ends_with(": status code 404")) << missing.error();
    EXPECT_EQ(pending_version(), "1.0.0");
}

// The slower check stores last and decides, though its release is older.
TEST_F(UpdateCheckTest, TheCheckThatStoresLastDecides) {
    // The slow route serves 2.0.0 from server, and other serves 3.0.0. The fast check stores 3.0.0
    // first, and the slow one then overwrites it with the older 2.0.0, since each check stores its
    // own result.
    HttpsTestServer other;
    server.put("windows.json", manifest("2.0.0"));
    server.put("route", "/slow/windows.json");
    other.put("windows.json", manifest("3.0.0"));
    // launch::async forces a separate thread, so the two checks truly overlap.
    auto slow =
        std::async(std::launch::async, [&] { return check_for_update(pending, servers()); });
    const UpdateServers fast{other.host(), "backend.test", HttpsTestServer::certificate(),
                             std::nullopt};
    ASSERT_TRUE(check_for_update(pending, fast));
    EXPECT_EQ(pending_version(), "3.0.0");
    ASSERT_TRUE(slow.get());
    EXPECT_EQ(pending_version(), "2.0.0");
}

// The lock is not held across the network: an installation copies the
// pending release and goes its way while a check waits for its server.
TEST_F(UpdateCheckTest, AStalledCheckNeverDelaysAnInstallation) {
    auto state = std::make_shared<PendingUpdate>();
    // The pending release's url answers 404, so the installation ends quickly after copying the
    // release.
    state->release = Release{"0.4.0", server.url("/status/404"), DIGEST, 5, {}, {}};
    server.put("route", "/hang");
    // Deadlines of 5 s and 20 s keep the hanging check running well past the 500 ms sleep and the
    // installation, yet bounded.
    const UpdateServers stalled = servers_with(5s, 20s);
    auto check = std::async(std::launch::async, [&] { return check_for_update(*state, stalled); });
    // Gives the check time to start and reach the hanging request before the installation begins.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(install_pending_update(state, HttpsTestServer::certificate()),
              Result<void>(fail("Téléchargement impossible : " + server.url("/status/404") +
                                ": status code 404")));
    // A timeout from a zero wait means the check was still running when the installation had
    // already returned.
    EXPECT_EQ(check.wait_for(0s), std::future_status::timeout);
    // Waits for the deadline to fail the stalled check.
    EXPECT_FALSE(check.get());
}

// VmHWM in /proc/self/status is the peak resident set in KiB on Linux. stol skips the spaces after
// the colon and stops at " kB". The result is -1 when no such line is read.
long peak_resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

TEST_F(UpdateCheckTest, ReadsAManifestWithA64MiBUnknownKeyWithoutHoldingIt) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so the peak says nothing";
#endif
    server.put("tail.json", manifest("0.5.0"));
    // On Linux, writing 5 to clear_refs resets the peak counter, so the growth measured next
    // belongs to this check alone.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peak_resident_kib();
    // The /big/ route puts an unknown key holding 64 MiB before the manifest. Growth must stay
    // under 16 * 1024 KiB, so the skipped value cannot be held whole.
    auto offered = check_route("/big/tail.json", servers());
    const long growth = peak_resident_kib() - before;
    ASSERT_TRUE(offered) << offered.error();
    EXPECT_TRUE(*offered);
    EXPECT_LT(growth, 16 * 1024) << "KiB";
}

// The request's time query replaced by "T".
std::string without_time(const std::string& text) {
    // For example, "x?t=123: y" becomes "x?t=T: y". Text without ?t= is returned unchanged.
    const std::size_t query = text.find("?t=");
    if (query == std::string::npos) {
        return text;
    }
    // npos when the digits run to the end, in which case nothing follows the T.
    const std::size_t end = text.find_first_not_of("0123456789", query + 3);
    return text.substr(0, query + 3) + "T" +
           (end == std::string::npos ? std::string() : text.substr(end));
}

TEST_F(UpdateCheckTest, HostileServersGetTheirExactTexts) {
    // 1 s to connect and 3 s for the request.
    const UpdateServers quick = servers_with(1s, 3s);
    // Raw responses: a status line without a reason phrase, a redirect without Location, and a
    // Location with an unclosed IPv6 bracket.
    server.put("no-reason", "HTTP/1.1 200\r\nContent-Length: 4\r\n\r\nnull");
    server.put("no-location", "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n");
    server.put("bad-location", "HTTP/1.1 302 Found\r\nLocation: http://[::1\r\n\r\n");
    const std::string unreadable = "Manifeste de mise à jour illisible : Failed to read JSON: ";
    const std::string unreachable =
        "Manifeste de mise à jour injoignable : " + server.url("/releases/windows.json?t=T");
    const struct {
        std::string route;
        std::string text;
    } cases[] = {
        {"/endless/[", unreadable + "invalid type: sequence, expected a string at line 1 column 2"},
        {"/raw/no-reason",
         unreadable + "invalid type: null, expected struct Release at line 1 column 4"},
        {"/raw/no-location", unreadable + "EOF while parsing a value at line 1 column 0"},
        {"/raw/bad-location",
         unreachable + ": redirect to http://[::1 refused: not a valid address"},
        {"/to-http", unreachable + ": redirect to http://127.0.0.1:9/plain refused: only https "
                                   "addresses are followed"},
        {"/status/503", unreachable + ": status code 503"},
    };
    // The first three routes end as unreadable, so the response was taken and its body refused by
    // the reader; a 302 without Location yields an empty body, hence EOF at column 0. The others
    // end as unreachable, with the client's own reason after the address.
    for (const auto& c : cases) {
        auto checked = check_route(c.route, quick);
        ASSERT_FALSE(checked) << c.route;
        EXPECT_EQ(without_time(checked.error()), c.text) << c.route;
    }
}

// The client names the refused Location as the server sent it; the page
// receives its byte that is not UTF-8 as U+FFFD, in the JSON form of the
// failure and in the answer's body alike.
TEST_F(UpdateCheckTest, ALocationThatIsNotUtf8ReachesThePageAsValidUtf8) {
    // A redirect whose Location holds a byte that is not valid UTF-8.
    server.put("latin-1", "HTTP/1.1 302 Found\r\nLocation: /caf\xE9\r\nContent-Length: 0\r\n\r\n");
    server.put("route", "/raw/latin-1");
    auto answer = call_check_update(json::Value(json::Object{}));
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->ok);
    const std::string before =
        "Manifeste de mise à jour injoignable : " + server.url("/releases/windows.json?t=T") +
        ": redirect to /caf";
    const std::string after = " refused: not a valid address";
    // The failure text keeps the raw byte, and only its JSON form and the encoded answer body
    // replace it.
    const std::string failure = without_time(answer->failure);
    EXPECT_EQ(failure, before + "\xE9" + after);
    EXPECT_EQ(json::write(json::Value(failure)), json::quote(before + "\xEF\xBF\xBD" + after));
    EXPECT_EQ(without_time(shell::encode_answer(*answer, "").body),
              before + "\xEF\xBF\xBD" + after);
}

// Texts worded by the client: where they start, and that they come in time.
TEST_F(UpdateCheckTest, DeadlinesAndCutBodiesEndTheCheck) {
    // Each case must fail with its prefix in under 30 s, which the 1 s and 3 s deadlines allow.
    const UpdateServers quick = servers_with(1s, 3s);
    const std::string address = server.url("/releases/windows.json?t=");
    const struct {
        std::string route;
        std::string start;
    } cases[] = {
        {"/endless-value", "Manifeste de mise à jour illisible : " + address},
        {"/short", "Manifeste de mise à jour illisible : Failed to read JSON: " + address},
        {"/hang", "Manifeste de mise à jour injoignable : " + address},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        auto checked = check_route(c.route, quick);
        ASSERT_FALSE(checked) << c.route;
        // For /short the address comes after "Failed to read JSON: ", so the client's own text for
        // a cut body is carried inside the reader's message.
        EXPECT_TRUE(checked.error().starts_with(c.start)) << c.route << ": " << checked.error();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << c.route;
    }
}

// With the program's own 120 s deadline: the content's fault is answered
// once its byte is in, not when the server's silence runs the clock out.
TEST_F(UpdateCheckTest, AWrongByteIsAnsweredBeforeTheServerStalls) {
    const auto start = std::chrono::steady_clock::now();
    // servers() keeps the 120 s deadline, so failing within 60 s shows the fault at column 12 was
    // answered as soon as its byte arrived.
    auto checked = check_route("/wrong-then-stall", servers());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error(),
              "Manifeste de mise à jour illisible : Failed to read JSON: expected value at "
              "line 1 column 12");
    EXPECT_LT(elapsed, 60s);
    // Prints the real time for the test log.
    std::cout << "wrong manifest answered after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
}

// The command reads no argument, answers through the task runtime, and
// stores into the calling application's PendingUpdate.
TEST_F(UpdateCheckTest, TheCommandAnswersTheCheckWhateverThePayload) {
    server.put("windows.json", manifest("0.4.0"));
    // RawBytes is not JSON and is still answered. The answer carries the same three fields as
    // to_json.
    auto offered = call_check_update(shell::RawBytes{{1, 2}});
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, shell::Answer::success(json::Object{
                            {"version", "0.4.0"}, {"notes", "Nouveautés"}, {"mandatory", false}}));
    EXPECT_TRUE(shared_pending->release);

    // {} lacks version, so the command answers a failure, and the release stored by the first call
    // stays in shared_pending.
    server.put("windows.json", "{}");
    auto refused = call_check_update(json::Value(nullptr));
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, shell::Answer::fail("Manifeste de mise à jour illisible : Failed to read "
                                            "JSON: missing field `version` at line 1 column 2"));
    EXPECT_TRUE(shared_pending->release);
}

}  // namespace
}  // namespace velmorant::updater
