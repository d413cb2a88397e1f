/*
 * Drives HttpsClient against a loopback HTTPS test server to pin down behaviour that must match
 * between the WinHTTP and libcurl builds: how redirects are resolved, limited and refused, the
 * wording of errors, the headers sent, certificate checks, deadlines and how the body is streamed.
 * Each request goes through get, which makes a fresh client from settings that trust the server's
 * certificate unless a test passes its own. The fixture skips every test when no server is
 * available. saying builds addresses at which the server answers with a chosen status and
 * Location. Failures are expected to begin with an address followed by ": ".
 */
#include "platform/https_client.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "support/https_test_server.hpp"
#include "support/loopback_sink.hpp"
#include "url/percent_encoding.hpp"

namespace velmorant::platform {
namespace {

using namespace std::chrono_literals;
using testing::HttpsTestServer;

#ifdef _WIN32
// The User-Agent prefix each build sends, checked in the header test.
constexpr std::string_view CLIENT_NAME = "WinHTTP/";
#else
constexpr std::string_view CLIENT_NAME = "libcurl/";
#endif

HttpsSettings trusting_test_server() {
    HttpsSettings settings;
    settings.trusted_certificate_file = HttpsTestServer::certificate();
    return settings;
}

Result<HttpsResponse> get(const std::string& url, HttpsSettings settings = trusting_test_server(),
                          const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    // A new client per request, so no state carries over between calls.
    auto client = HttpsClient::create(settings);
    EXPECT_TRUE(client) << client.error();
    return client->get(url, headers);
}

std::string read_body(HttpsResponse& response) {
    // Reads through the response's stream buffer to its end. A body that stops early still yields
    // the bytes that arrived, and the cause is kept in body_error.
    std::istream in(&response.body());
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs on Linux with a server of its own, under Wine where CTest started one.
class HttpsClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!server.available()) {
            GTEST_SKIP() << "no loopback HTTPS server";
        }
    }

    // The address at which the server answers `status` with `location`.
    std::string saying(int status, const std::string& location) const {
        std::string encoded;
        // Each character of the Location is percent-encoded with the userinfo set. A # in it, as
        // in the fragment case, therefore stays inside this address's query instead of starting
        // its fragment.
        for (const char c : location) {
            url::append_encoded(c, url::EncodeSet::Userinfo, encoded);
        }
        return server.url("/say/" + std::to_string(status) + "?" + encoded);
    }

    HttpsTestServer server;
};

TEST_F(HttpsClientTest, StatusOfFourHundredOrMoreFailsNamingTheFinalAddress) {
    // A 404 involves no redirect, so the error names the requested address with its query.
    auto direct = get(server.url("/status/404?t=17"));
    ASSERT_FALSE(direct);
    EXPECT_EQ(direct.error(), server.url("/status/404?t=17") + ": status code 404");

    // After a redirect the error names the address where the request ended, here without a query,
    // and then the first address.
    auto redirected = get(server.url("/moved/status/500?t=1"));
    ASSERT_FALSE(redirected);
    EXPECT_EQ(redirected.error(), server.url("/status/500") +
                                      ": status code 500 (redirected from " +
                                      server.url("/moved/status/500?t=1") + ")");
}

// One rule on both systems: the final address, or the failure's text.
TEST_F(HttpsClientTest, RedirectsFollowOneRuleOnBothSystems) {
    const std::string origin = server.url("");
    const std::string authority = origin.substr(6);
    const struct {
        const char* what;
        int status;
        std::string location;
        int final_status;
        std::string final_url;  // empty: the first address
    } cases[] = {
        {"relative path", 301, "../redirect/0", 200, origin + "/redirect/0"},
        {"query holding ://", 302, "/redirect/0?next=https://elsewhere.example/x", 200,
         origin + "/redirect/0?next=https://elsewhere.example/x"},
        {"scheme-relative", 303, authority + "/redirect/0", 200, origin + "/redirect/0"},
        {"upper-case scheme", 307, "HTTPS:" + authority + "/redirect/0", 200,
         origin + "/redirect/0"},
        {"fragment", 308, "/redirect/0#part", 200, origin + "/redirect/0"},
        {"status 300", 300, "/redirect/0", 300, ""},
        {"status 304", 304, "/redirect/0", 304, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = saying(c.status, c.location);
        auto response = get(first);
        ASSERT_TRUE(response) << response.error();
        EXPECT_EQ(response->status(), c.final_status);
        // An empty final_url means the response stays at the first address with no redirect
        // counted, as with 300 and 304, which are returned as they are rather than followed.
        EXPECT_EQ(response->final_url(), c.final_url.empty() ? first : c.final_url);
        EXPECT_EQ(response->redirect_count(), c.final_url.empty() ? 0u : 1u);
    }
    const struct {
        const char* what;
        std::string location;
        std::string text;  // after the first address and ": "
    } refused[] = {
        {"plain http", "http://127.0.0.1:9/plain",
         "redirect to http://127.0.0.1:9/plain refused: only https addresses are followed"},
        {"no address", "https://", "redirect to https:// refused: not a valid address"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const std::string first = saying(302, c.location);
        auto response = get(first);
        ASSERT_FALSE(response);
        // A refused redirect fails the whole request, and its text follows the first address.
        EXPECT_EQ(response.error(), first + ": " + c.text);
    }
}

// libcurl's headers give the last Location and WinHTTP's the first: a
// redirect is followed on both only when its Locations name one address.
TEST_F(HttpsClientTest, ARedirectWhoseLocationsDifferIsRefused) {
    const struct {
        const char* name;
        std::vector<std::string> locations;
        std::string failure;  // empty: followed to /redirect/0
    } cases[] = {
        {"twice", {"/redirect/0", "/redirect/0"}, ""},
        {"two", {"/redirect/0", "/status/404"}, "/redirect/0 or /status/404"},
        {"three", {"/status/404", "/redirect/0", "/status/404"}, "/status/404 or /redirect/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A raw 302 with one Location header per entry is stored under the case name and served at
        // /raw/<name>.
        std::string response = "HTTP/1.1 302 Found\r\n";
        for (const std::string& location : c.locations) {
            response += "Location: " + location + "\r\n";
        }
        server.put(c.name, response + "Content-Length: 0\r\n\r\n");
        const std::string first = server.url("/raw/" + std::string(c.name));
        auto redirected = get(first);
        if (c.failure.empty()) {
            ASSERT_TRUE(redirected) << redirected.error();
            EXPECT_EQ(redirected->final_url(), server.url("/redirect/0"));
        } else {
            ASSERT_FALSE(redirected);
            // The failure names the first Location and the first one that differs from it, so the
            // three case reports /status/404 or /redirect/0.
            EXPECT_EQ(redirected.error(), first + ": redirect to " + c.failure +
                                              " refused: the Location headers differ");
        }
    }
}

TEST_F(HttpsClientTest, FollowsAsManyRedirectsAsSetAndRefusesOneMore) {
    HttpsSettings settings = trusting_test_server();
    // With a limit of two, /redirect/2 takes two hops to /redirect/0. /redirect/3 needs a third
    // hop, and the error names /redirect/1, where the limit was hit.
    settings.max_redirects = 2;
    auto two = get(server.url("/redirect/2"), settings);
    ASSERT_TRUE(two) << two.error();
    EXPECT_EQ(two->status(), 200);
    EXPECT_EQ(two->redirect_count(), 2u);
    EXPECT_EQ(two->final_url(), server.url("/redirect/0"));
    EXPECT_EQ(read_body(*two), "arrived");

    auto three = get(server.url("/redirect/3"), settings);
    ASSERT_FALSE(three);
    EXPECT_EQ(three.error(), server.url("/redirect/1") + ": too many redirects: 2 followed");
}

TEST_F(HttpsClientTest, SendsItsOwnHeadersAndTheCallersAndNoCompressionRequest) {
    auto response =
        get(server.url("/headers"), trusting_test_server(), {{"Cache-Control", "no-cache"}});
    ASSERT_TRUE(response) << response.error();
    const std::string headers = read_body(*response);
    EXPECT_NE(headers.find("Host: " + server.host()), std::string::npos) << headers;
    EXPECT_NE(headers.find("Accept: */*"), std::string::npos) << headers;
    const std::size_t agent = headers.find("User-Agent: " + std::string(CLIENT_NAME));
    ASSERT_NE(agent, std::string::npos) << headers;
    // 12 is the length of "User-Agent: ", so this checks that a version digit follows the client
    // name.
    EXPECT_TRUE(std::isdigit(headers[agent + 12 + CLIENT_NAME.size()])) << headers;
    EXPECT_NE(headers.find("Cache-Control: no-cache"), std::string::npos) << headers;
    // With no Accept-Encoding sent, the body arrives without compression, as sent.
    EXPECT_EQ(headers.find("Accept-Encoding"), std::string::npos) << headers;
}

TEST_F(HttpsClientTest, ChecksTheCertificateAgainstTheTrustStore) {
#ifdef _WIN32
    GTEST_SKIP() << "the system's store trusts the test certificate in this prefix";
#endif
    // Without the test certificate in the settings, the request is expected to fail before any
    // response.
    auto response = get(server.url("/redirect/0"), HttpsSettings{});
    ASSERT_FALSE(response);
    EXPECT_TRUE(response.error().starts_with(server.url("/redirect/0") + ": ")) << response.error();
}

TEST_F(HttpsClientTest, DeadlinesEndAServerThatNeverAnswers) {
    HttpsSettings settings = trusting_test_server();
    settings.connect_timeout = 1s;
    settings.request_timeout = 2s;
    testing::HangingListener hanging("127.0.0.1");
    // loopback keeps the scheme and host up to the colon before the port. The three addresses are
    // the server's silent port, a listener kept hanging, and the server's /hang path, three places
    // where no answer comes.
    const std::string loopback = server.url("").substr(0, server.url("").rfind(':') + 1);
    for (const std::string& url :
         {loopback + std::to_string(server.silent_port()) + "/",
          loopback + std::to_string(hanging.port()) + "/", server.url("/hang")}) {
        const auto start = std::chrono::steady_clock::now();
        auto response = get(url, settings);
        ASSERT_FALSE(response) << url;
        EXPECT_TRUE(response.error().starts_with(url + ": ")) << response.error();
        // Twenty seconds leaves room above the one- and two-second deadlines while still failing a
        // client that waits without end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    }
}

TEST_F(HttpsClientTest, TheWholeRequestDeadlineCoversTheBody) {
    HttpsSettings settings = trusting_test_server();
    settings.request_timeout = 2s;
    // The headers arrive in time, so the request succeeds. The request deadline then ends the body
    // partway, and this is recorded as a timed-out body error.
    auto response = get(server.url("/endless/x"), settings);
    ASSERT_TRUE(response) << response.error();
    const std::string body = read_body(*response);
    EXPECT_FALSE(body.empty());
    ASSERT_TRUE(response->body_error());
    EXPECT_TRUE(response->body_error()->timed_out) << response->body_error()->text;
}

TEST_F(HttpsClientTest, ABodyCutShortEndsWithAReadError) {
    // The body is cut after ten bytes. Those bytes are still handed out, and the error is a read
    // failure, not a timeout, naming the address.
    auto response = get(server.url("/short"));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(read_body(*response), "0123456789");
    ASSERT_TRUE(response->body_error());
    EXPECT_FALSE(response->body_error()->timed_out);
    EXPECT_TRUE(response->body_error()->text.starts_with(server.url("/short") + ": "))
        << response->body_error()->text;
}

// A reader gets the bytes that are in, not only whole chunks.
TEST_F(HttpsClientTest, HandsOutTheBodyAsItArrives) {
    auto response = get(server.url("/wrong-then-stall"));
    ASSERT_TRUE(response) << response.error();
    char bytes[64];
    const auto start = std::chrono::steady_clock::now();
    // A single sgetn returns the bytes already received instead of waiting to fill all 64; the
    // 30-second bound fails a read that waits on the stalled rest.
    const std::streamsize got = response->body().sgetn(bytes, sizeof bytes);
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(got)), R"({"version":x)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

}  // namespace
}  // namespace velmorant::platform
