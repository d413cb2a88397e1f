/*
 * Exercises the HTTPS client returned by build_http_agent against a loopback test server. It
 * checks the redirect limit, the connection deadline and that proxy variables are ignored. Every
 * request goes through get, which builds a fresh client trusting the server's certificate.
 */
#include "updater/http_agent.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/https_test_server.hpp"
#include "support/loopback_sink.hpp"
#include "support/scoped_variable.hpp"

namespace velmorant::updater {
namespace {

using namespace std::chrono_literals;
using testing::HttpsTestServer;

// The program's own client, as the update builds it.
class HttpAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server.available()) {
            // Without a loopback HTTPS server, every test of the fixture is skipped rather than
            // failed.
            GTEST_SKIP() << "no loopback HTTPS server";
        }
    }

    static Result<platform::HttpsResponse> get(const std::string& url) {
        auto client = build_http_agent(HttpsTestServer::certificate());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(client) << client.error();
        return client->get(url, {});
    }

    HttpsTestServer server;
};

TEST_F(HttpAgentTest, FollowsFourRedirectsAndNoMore) {
    auto four = get(server.url("/redirect/4"));
    ASSERT_TRUE(four) << four.error();
    EXPECT_EQ(four->redirect_count(), 4u);
    auto five = get(server.url("/redirect/5"));
    ASSERT_FALSE(five);
    // /redirect/5 walks 5→4→3→2→1. After four redirects the client stands at /redirect/1, which
    // asks for a fifth, so that address is named.
    EXPECT_EQ(five.error(), server.url("/redirect/1") + ": too many redirects: 4 followed");
}

// A connection that cannot be made fails at the 5 s deadline, long before
// the 60 s that clients commonly wait.
TEST_F(HttpAgentTest, GivesUpAConnectionAfterItsOwnDeadline) {
    testing::HangingListener hanging("127.0.0.1");
    const std::string url = "https://127.0.0.1:" + std::to_string(hanging.port()) + "/";
    const auto start = std::chrono::steady_clock::now();
    auto response = get(url);
    ASSERT_FALSE(response);
    // The failure text starts with the requested URL and ": ".
    EXPECT_TRUE(response.error().starts_with(url + ": ")) << response.error();
    // 30 s leaves wide margin above the client's deadline while still failing a client that waits
    // the common 60 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

// Each variable names a proxy that refuses every connection.
TEST_F(HttpAgentTest, UsesNoProxyWhateverTheEnvironmentSays) {
    const std::string refusing = "http://127.0.0.1:9";
    const testing::ScopedVariable variables[] = {
        {"https_proxy", refusing}, {"HTTPS_PROXY", refusing},       {"ALL_PROXY", refusing},
        {"all_proxy", refusing},   {"NO_PROXY", "nothing.example"},
    };
    // /redirect/0 answers directly. Success proves no proxy was used, since each named proxy
    // refuses.
    auto response = get(server.url("/redirect/0"));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(response->status(), 200);
}

}  // namespace
}  // namespace velmorant::updater
