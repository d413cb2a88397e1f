/*
 * Checks how a bridge call is read and answered. The command name comes from a percent-decoded
 * header. The body is read as raw bytes or as JSON, depending on its content type. An answer
 * becomes a status, a content type, a body and CORS headers for the calling origin. A preflight
 * answer allows POST with the bridge headers. start_address places a page path on a local origin.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "shell/bridge_protocol.hpp"
#include "shell/call_body.hpp"
#include "shell/local_origin.hpp"
#include "support/json_body.hpp"

namespace velmorant::shell {
namespace {

std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Hex digits decode in either case, and only once, so "%2541" becomes "%41". A bad or cut-off
// escape stays as written, and ".", ".." and "/" come through with no path handling.
TEST(BridgeRequest, CommandNameIsThePercentDecodedHeader) {
    struct Case {
        std::string_view header;
        std::string name;
    };
    const Case cases[] = {
        {"app_version", "app_version"},
        {"plugin%3Awindow%7Ctitle", "plugin:window|title"},
        {"plugin%3awindow%7ctitle", "plugin:window|title"},
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {".", "."},
        {"..", ".."},
        {"%2E%2E", ".."},
        {"a%2Fb", "a/b"},
        {"a%2", "a%2"},
        {"a%", "a%"},
        {"%zz%4", "%zz%4"},
        {"%2541", "%41"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(command_name_from_header(c.header), c.name) << c.header;
    }
}

// With BYTES_CONTENT_TYPE the body stays raw bytes, even when it holds JSON. Otherwise it is
// parsed as JSON, and an empty body reads as an empty object.
TEST(BridgeRequest, PayloadFollowsTheContentType) {
    auto raw = CallBody{std::string(BYTES_CONTENT_TYPE), bytes("{\"a\":1}")}.read();
    ASSERT_TRUE(raw);
    ASSERT_TRUE(std::holds_alternative<RawBytes>(*raw));
    EXPECT_EQ(std::get<RawBytes>(*raw).bytes, bytes("{\"a\":1}"));

    struct Case {
        std::string_view body;
        json::Value value;
    };
    const Case cases[] = {
        {"", json::Object{}},
        {"{\"ready\":true}", json::Object{{"ready", true}}},
        {"[1]", json::Array{1}},
        {"5", 5},
    };
    for (const auto& c : cases) {
        auto read = testing::json_body(c.body).read();
        ASSERT_TRUE(read) << c.body;
        EXPECT_EQ(std::get<json::Value>(*read), c.value) << c.body;
    }
}

// A cut-off document fails with a text that begins with a fixed prefix, followed by the parser's
// own message.
TEST(BridgeRequest, BodyThatIsNotJsonIsRefused) {
    auto read = testing::json_body("{\"ready\":").read();
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().starts_with("invalid JSON arguments: ")) << read.error();
}

// Success gives 200 with the value encoded as JSON. Failure gives 400 with the plain text itself
// as the body, not JSON. Both echo the given origin in Access-Control-Allow-Origin.
TEST(BridgeAnswer, SuccessIsJsonAndFailureIsTheTextItself) {
    auto ok = encode_answer(Answer::success("0.3.0"), "velmorant://localhost");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.content_type, "application/json");
    EXPECT_EQ(ok.body, "\"0.3.0\"");
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(ok.headers, (Headers{{"Access-Control-Allow-Origin", "velmorant://localhost"}}));

    auto failed =
        encode_answer(Answer::fail("Imprimante « Caisse 1 » introuvable…"), "https://app.example");
    EXPECT_EQ(failed.status, 400);
    EXPECT_EQ(failed.content_type, "text/plain; charset=utf-8");
    EXPECT_EQ(failed.body, "Imprimante « Caisse 1 » introuvable…");
    EXPECT_EQ(failed.headers, (Headers{{"Access-Control-Allow-Origin", "https://app.example"}}));
    // The lone byte \xE9 is not valid UTF-8, so it comes out as the replacement character, the
    // bytes EF BF BD.
    EXPECT_EQ(encode_answer(Answer::fail("https://h/: redirect to /caf\xE9 refused"), "").body,
              "https://h/: redirect to /caf\xEF\xBF\xBD refused");

    // An empty origin gives no CORS header at all, and a null value is encoded as "null".
    EXPECT_TRUE(encode_answer(Answer::success(nullptr), "").headers.empty());
    EXPECT_EQ(encode_answer(Answer::success(nullptr), "").body, "null");
}

TEST(BridgeAnswer, PreflightLetsTheCallingOriginPostWithTheBridgeHeaders) {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // The preflight answers 204 with an empty body. It echoes the origin and names POST and the
    // three headers a bridge call sends; with no origin it sends no headers.
    auto allowed = preflight_answer("https://app.example");
    EXPECT_EQ(allowed.status, 204);
    EXPECT_TRUE(allowed.body.empty());
    EXPECT_EQ(allowed.headers,
              (Headers{{"Access-Control-Allow-Origin", "https://app.example"},
                       {"Access-Control-Allow-Methods", "POST"},
                       {"Access-Control-Allow-Headers",
                        "Content-Type, Velmorant-Invoke-Key, Velmorant-Command"}}));

    auto no_origin = preflight_answer("");
    EXPECT_EQ(no_origin.status, 204);
    EXPECT_TRUE(no_origin.headers.empty());
}

// A path goes on the origin under its first scheme, however many schemes
// count as local.
TEST(LocalOrigin, StartAddress) {
    // One origin has a single scheme and the other has two, and the Windows origin uses "http",
    // the first of its two.
    static constexpr std::array LINUX_SCHEMES = {std::string_view("velmorant")};
    static constexpr std::array WINDOWS_SCHEMES = {std::string_view("http"),
                                                   std::string_view("https")};
    const LocalOrigin linux_origin{LINUX_SCHEMES, "localhost"};
    const LocalOrigin windows_origin{WINDOWS_SCHEMES, "velmorant.localhost"};
    EXPECT_EQ(start_address(linux_origin, "index.html"), "velmorant://localhost/index.html");
    EXPECT_EQ(start_address(linux_origin, "/index.html"), "velmorant://localhost/index.html");
    EXPECT_EQ(start_address(windows_origin, "index.html"), "http://velmorant.localhost/index.html");
    // An address that is already absolute is returned unchanged instead of being placed on the
    // origin.
    EXPECT_EQ(start_address(windows_origin, "https://app.example/x"), "https://app.example/x");
}

}  // namespace
}  // namespace velmorant::shell
