/*
 * Tests the HTTPS client against a loopback HTTPS server that the test run starts and names
 * through environment variables. The server's certificate is first added to the current user's
 * root store. Each request builds a fresh client with the given settings. The tests check status
 * errors, the redirect limit, refused plain http redirects, sent headers, time-outs and cut
 * bodies, then a whole update check that reads a manifest served from the server's folder. Without
 * the server's variables, every fixture test is skipped.
 */
#include "platform/https_client.hpp"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>

#include "platform/system_clock.hpp"
#include "updater/update_check.hpp"

namespace velmorant::platform {
namespace {

using namespace std::chrono_literals;

// Trusts the loopback server's certificate for the current user of this
// test's own Wine prefix, as an installed root would be.
bool trust_test_certificate(const char* pem_file) {
    // The variable holds a Unix path; the Z: prefix reaches it through Wine's drive mapping.
    std::ifstream in(std::string("Z:") + pem_file, std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), {});
    DWORD size = 0;
    // The first call, with a null buffer, only asks for the decoded size; an empty or undecodable
    // file fails here.
    if (pem.empty() || !CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr,
                                             &size, nullptr, nullptr)) {
        return false;
    }
    std::string der(size, '\0');
    // The second call decodes the DER bytes into a buffer of that size.
    CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER,
                         reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr);
    HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
    if (store == nullptr) {
        return false;
    }
    const BOOL added = CertAddEncodedCertificateToStore(
        store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), size,
        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    CertCloseStore(store, 0);
    return added;
}

// Runs only where the loopback HTTPS server was started for it.
class WinHttpsClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* port = std::getenv("VELMORANT_TEST_HTTPS_PORT");
        const char* certificate = std::getenv("VELMORANT_TEST_HTTPS_CERT");
        if (port == nullptr || certificate == nullptr) {
            GTEST_SKIP() << "no loopback HTTPS server";
        }
        // Trust is added before any request, since every request checks the server's certificate.
        ASSERT_TRUE(trust_test_certificate(certificate));
        origin_ = std::string("https://localhost:") + port;
        silent_port_ = std::getenv("VELMORANT_TEST_SILENT_PORT");
    }

    std::string url(const std::string& path) const { return origin_ + path; }

    static Result<HttpsResponse> get(
        const std::string& url, HttpsSettings settings = {},
        const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        // A failed creation adds a test failure with its text.
        auto client = HttpsClient::create(settings);
        EXPECT_TRUE(client) << client.error();
        return client->get(url, headers);
    }

    static std::string read_body(HttpsResponse& response) {
        // Reads the body's stream buffer to its end; a body error is looked up afterwards through
        // body_error().
        std::istream in(&response.body());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string origin_;
    std::string silent_port_;
};

TEST_F(WinHttpsClientTest, StatusAndRedirects) {
    auto missing = get(url("/status/404?t=17"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), url("/status/404?t=17") + ": status code 404");

    // The error names the final address after the redirect, which has no query, and puts the first
    // address in parentheses.
    auto redirected = get(url("/moved/status/500?t=1"));
    ASSERT_FALSE(redirected);
    EXPECT_EQ(redirected.error(), url("/status/500") + ": status code 500 (redirected from " +
                                      url("/moved/status/500?t=1") + ")");

    // Four redirects are followed: /redirect/4 steps down to /redirect/0, which answers with the
    // body.
    auto four = get(url("/redirect/4"));
    ASSERT_TRUE(four) << four.error();
    EXPECT_EQ(four->redirect_count(), 4u);
    EXPECT_EQ(four->final_url(), url("/redirect/0"));
    EXPECT_EQ(read_body(*four), "arrived");

    // The limit is four: after four are followed, the error falls on /redirect/1, the address that
    // redirects a fifth time.
    auto five = get(url("/redirect/5"));
    ASSERT_FALSE(five);
    EXPECT_EQ(five.error(), url("/redirect/1") + ": too many redirects: 4 followed");

    // A redirect to an http address is refused rather than followed.
    auto plain = get(url("/to-http"));
    ASSERT_FALSE(plain);
    EXPECT_EQ(plain.error(), url("/to-http") +
                                 ": redirect to http://127.0.0.1:9/plain refused: only https "
                                 "addresses are followed");
}

TEST_F(WinHttpsClientTest, SendsItsOwnHeadersAndTheCallers) {
    // One caller header is added; the /headers endpoint sends back the request's headers as its
    // body.
    auto response = get(url("/headers"), {}, {{"Cache-Control", "no-cache"}});
    ASSERT_TRUE(response) << response.error();
    const std::string headers = read_body(*response);
    EXPECT_NE(headers.find("Accept: */*"), std::string::npos) << headers;
    EXPECT_NE(headers.find("User-Agent: WinHTTP"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Cache-Control: no-cache"), std::string::npos) << headers;
    EXPECT_EQ(headers.find("Accept-Encoding"), std::string::npos) << headers;
}

TEST_F(WinHttpsClientTest, DeadlinesAndCutBodies) {
    // Short limits: one second to connect, two for the whole request.
    HttpsSettings quick;
    quick.connect_timeout = 1s;
    quick.request_timeout = 2s;
    // Wine ends a handshake that never comes as a TLS failure, where Windows
    // says that it timed out; either way the request ends in time.
    for (const std::string& address : {url("/hang"), "https://localhost:" + silent_port_ + "/"}) {
        // Each case must fail with its address as the error's prefix, within 20 seconds, a wide
        // margin over the 2-second limit.
        const auto start = std::chrono::steady_clock::now();
        auto response = get(address, quick);
        ASSERT_FALSE(response) << address;
        EXPECT_TRUE(response.error().starts_with(address + ": ")) << response.error();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    }
    // On /hang the text must name a time-out, whichever way the silent port ended.
    auto hang = get(url("/hang"), quick);
    ASSERT_FALSE(hang);
    EXPECT_NE(hang.error().find(": operation timed out: "), std::string::npos) << hang.error();

    // The headers arrive, so get succeeds. When the body then stalls, the bytes already read are
    // kept and body_error marks a time-out.
    auto endless = get(url("/endless/x"), quick);
    ASSERT_TRUE(endless) << endless.error();
    EXPECT_FALSE(read_body(*endless).empty());
    ASSERT_TRUE(endless->body_error());
    EXPECT_TRUE(endless->body_error()->timed_out) << endless->body_error()->text;

    // /short gives ten bytes and then ends early; the ten bytes are kept and body_error is set.
    auto cut = get(url("/short"));
    ASSERT_TRUE(cut) << cut.error();
    EXPECT_EQ(read_body(*cut), "0123456789");
    EXPECT_TRUE(cut->body_error());
}

// The whole check on WinHTTP: the manifest streamed into the record.
TEST_F(WinHttpsClientTest, TheUpdateCheckReadsTheManifest) {
    const char* folder = std::getenv("VELMORANT_TEST_HTTPS_FOLDER");
    ASSERT_NE(folder, nullptr);
    // Z: again reaches the server's folder. The manifest starts with an unknown nested field that
    // the check has to skip, and its digest is 64 letters.
    std::ofstream(std::string("Z:") + folder + "/windows.json", std::ios::binary)
        << R"({"junk":[1,{"a":null}],"version":"0.4.0","url":"https://backend.test/s.exe",)"
        << R"("sha256":")" << std::string(64, 'a') << R"(","size":5,"minVersion":"0.3.1"})";
    updater::PendingUpdate pending;
    const updater::UpdateServers servers{origin_.substr(8), "backend.test", std::nullopt,
                                         std::nullopt};
    auto offered = updater::check_for_update(pending, servers);
    ASSERT_TRUE(offered) << offered.error();
    // The outer result is a success, and the inner optional holds the offered release.
    ASSERT_TRUE(*offered);
    EXPECT_EQ((*offered)->version, "0.4.0");
    EXPECT_TRUE((*offered)->mandatory);
    // The check also stores the release in pending.
    EXPECT_TRUE(pending.release);
}

TEST(SystemClock, GivesTheSecondsOfTheUnixEpoch) {
    // Allows a second of rounding either way: now may be at most one below time() and at most two
    // above it.
    const auto before = static_cast<std::uint64_t>(std::time(nullptr));
    const std::uint64_t now = unix_seconds_now();
    EXPECT_GE(now + 1, before);
    EXPECT_LE(now, before + 2);
}

}  // namespace
}  // namespace velmorant::platform
