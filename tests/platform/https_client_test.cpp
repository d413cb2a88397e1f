#include "platform/https_client.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <istream>
#include <iterator>

#include "support/https_test_server.hpp"

namespace velmorant::platform {
namespace {

using namespace std::chrono_literals;
using testing::HttpsTestServer;

HttpsSettings trusting_test_server() {
    HttpsSettings settings;
    settings.trusted_certificate_file = HttpsTestServer::certificate();
    return settings;
}

Result<HttpsResponse> get(const std::string& url, HttpsSettings settings = trusting_test_server(),
                          const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    auto client = HttpsClient::create(settings);
    EXPECT_TRUE(client) << client.error();
    return client->get(url, headers);
}

std::string read_body(HttpsResponse& response) {
    std::istream in(&response.body());
    return {std::istreambuf_iterator<char>(in), {}};
}

class HttpsClientTest : public ::testing::Test {
  protected:
    HttpsTestServer server;
};

TEST_F(HttpsClientTest, StatusOfFourHundredOrMoreFailsNamingTheFinalAddress) {
    auto direct = get(server.url("/status/404?t=17"));
    ASSERT_FALSE(direct);
    EXPECT_EQ(direct.error(), server.url("/status/404?t=17") + ": status code 404");

    auto redirected = get(server.url("/moved/status/500?t=1"));
    ASSERT_FALSE(redirected);
    EXPECT_EQ(redirected.error(), server.url("/status/500") +
                                      ": status code 500 (redirected from " +
                                      server.url("/moved/status/500?t=1") + ")");
}

TEST_F(HttpsClientTest, FollowsFourRedirectsAndRefusesTheFifth) {
    auto four = get(server.url("/redirect/4"));
    ASSERT_TRUE(four) << four.error();
    EXPECT_EQ(four->status(), 200);
    EXPECT_EQ(four->redirect_count(), 4u);
    EXPECT_EQ(four->final_url(), server.url("/redirect/0"));
    EXPECT_EQ(read_body(*four), "arrived");

    auto five = get(server.url("/redirect/5"));
    ASSERT_FALSE(five);
    EXPECT_TRUE(five.error().starts_with(server.url("/redirect/1") + ": ")) << five.error();
    EXPECT_NE(five.error().find("redirects"), std::string::npos) << five.error();
}

TEST_F(HttpsClientTest, RefusesARedirectToPlainHttp) {
    auto response = get(server.url("/to-http"));
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error(), server.url("/to-http") +
                                    ": redirect to http://127.0.0.1:9/plain refused: only https "
                                    "addresses are followed");
}

TEST_F(HttpsClientTest, SendsItsOwnHeadersAndTheCallersAndNoCompressionRequest) {
    auto response =
        get(server.url("/headers"), trusting_test_server(), {{"Cache-Control", "no-cache"}});
    ASSERT_TRUE(response) << response.error();
    const std::string headers = read_body(*response);
    EXPECT_NE(headers.find("Host: " + server.host() + "\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Accept: */*\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("User-Agent: libcurl/"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Cache-Control: no-cache\n"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("Accept-Encoding"), std::string::npos) << headers;
}

TEST_F(HttpsClientTest, IgnoresProxyVariables) {
    const std::string dead = "http://127.0.0.1:" + std::to_string(server.silent_port());
    const char* names[] = {"https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "NO_PROXY"};
    for (const char* name : names) {
        setenv(name, name[0] == 'N' ? "nothing.example" : dead.c_str(), 1);
    }
    HttpsSettings settings = trusting_test_server();
    settings.connect_timeout = 2s;
    auto response = get(server.url("/redirect/0"), settings);
    for (const char* name : names) {
        unsetenv(name);
    }
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(read_body(*response), "arrived");
}

TEST_F(HttpsClientTest, ChecksTheCertificateAgainstTheTrustStore) {
    auto response = get(server.url("/redirect/0"), HttpsSettings{});
    ASSERT_FALSE(response);
    EXPECT_TRUE(response.error().starts_with(server.url("/redirect/0") + ": ")) << response.error();
}

TEST_F(HttpsClientTest, DeadlinesEndAServerThatNeverAnswers) {
    HttpsSettings settings = trusting_test_server();
    settings.connect_timeout = 1s;
    settings.request_timeout = 2s;
    const std::string silent = "https://127.0.0.1:" + std::to_string(server.silent_port()) + "/";
    for (const std::string& url : {silent, server.url("/hang")}) {
        const auto start = std::chrono::steady_clock::now();
        auto response = get(url, settings);
        ASSERT_FALSE(response) << url;
        EXPECT_NE(response.error().find("Timeout"), std::string::npos) << response.error();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    }
}

TEST_F(HttpsClientTest, TheWholeRequestDeadlineCoversTheBody) {
    HttpsSettings settings = trusting_test_server();
    settings.request_timeout = 2s;
    auto response = get(server.url("/endless/x"), settings);
    ASSERT_TRUE(response) << response.error();
    const std::string body = read_body(*response);
    EXPECT_FALSE(body.empty());
    ASSERT_TRUE(response->body_error());
    EXPECT_TRUE(response->body_error()->timed_out) << response->body_error()->text;
}

TEST_F(HttpsClientTest, ABodyCutShortEndsWithAReadError) {
    auto response = get(server.url("/short"));
    ASSERT_TRUE(response) << response.error();
    EXPECT_EQ(read_body(*response), "0123456789");
    ASSERT_TRUE(response->body_error());
    EXPECT_FALSE(response->body_error()->timed_out);
    EXPECT_TRUE(response->body_error()->text.starts_with(server.url("/short") + ": "))
        << response->body_error()->text;
}

}  // namespace
}  // namespace velmorant::platform
