#include "url/url_pattern.hpp"
#include "url/parser.hpp"

#include <gtest/gtest.h>

namespace velmorant::url {
namespace {

bool pattern_matches(const UrlPattern& pattern, const char* address) {
    const ParsedUrl parsed = parse_url(address);
    return parsed && pattern.test(*parsed);
}

// Spellings of the application host's pages that URL parsing turns into
// that host on the default port, whatever else they carry.
TEST(UrlPattern, ApplicationHostMatchesInEveryCanonicalSpelling) {
    const auto pattern = UrlPattern::compile("https://app.velmorant.example/*");
    ASSERT_TRUE(pattern);
    for (const char* address : {
             "https://app.velmorant.example/",
             "https://app.velmorant.example",
             "https://app.velmorant.example/app",
             "https://app.velmorant.example/app?till=3#receipt",
             "https://cashier@app.velmorant.example/",
             "https://cashier:secret@app.velmorant.example/app",
             "https://app.velmorant.example:443/",
             "https://app.velmorant.example:0443/",
             "https://APP.Velmorant.EXAMPLE/app",
             "HTTPS://app.velmorant.example/",
             "https://%61pp.velmorant.example/",
             "https://app%2Evelmorant.example/",
             "https://app.velmorant.example\\@evil.example/",
             "https://evil.example%40@app.velmorant.example/",
         }) {
        EXPECT_TRUE(pattern_matches(*pattern, address)) << address;
    }
}

TEST(UrlPattern, EachComponentMustMatch) {
    const auto pattern = UrlPattern::compile("https://app.velmorant.example/*");
    ASSERT_TRUE(pattern);
    for (const char* address : {
             "http://app.velmorant.example/",
             "wss://app.velmorant.example/",
             "https://app.velmorant.example:8443/",
             "https://app.velmorant.example:80/",
             "https://app.velmorant.example./",
             "https://shop.app.velmorant.example/",
             "https://velmorant.example/",
         }) {
        EXPECT_FALSE(pattern_matches(*pattern, address)) << address;
    }
}

TEST(UrlPattern, HostWithPortKeepsThatPortAndPathPrefixApplies) {
    const auto loopback = UrlPattern::compile("https://LocalHost:8443/*");
    ASSERT_TRUE(loopback);
    EXPECT_TRUE(pattern_matches(*loopback, "https://localhost:8443/app"));
    EXPECT_FALSE(pattern_matches(*loopback, "https://localhost/app"));
    EXPECT_FALSE(pattern_matches(*loopback, "https://localhost:8444/app"));

    const auto ip = UrlPattern::compile("https://127.1:443/till/*");
    ASSERT_TRUE(ip);
    EXPECT_TRUE(pattern_matches(*ip, "https://127.0.0.1/till/3"));
    EXPECT_FALSE(pattern_matches(*ip, "https://127.0.0.1/tills"));
    EXPECT_FALSE(pattern_matches(*ip, "https://127.0.0.1/"));

    const auto root = UrlPattern::compile("https://app.velmorant.example/");
    ASSERT_TRUE(root);
    EXPECT_TRUE(pattern_matches(*root, "https://app.velmorant.example/any/path"));
}

TEST(UrlPattern, RefusesFormsItDoesNotCompile) {
    for (const char* text : {
             "app.velmorant.example/*",
             "https://*.velmorant.example/*",
             "https://user@app.velmorant.example/*",
             "https://app.velmorant.example/*?q",
             "https://app.velmorant.example/*#h",
             "https://[::1]/*",
             "https://app.velmorant.example:99999/*",
             "https://app.velmorant.example:port/*",
             "https://app.velmorant.example/:id",
             "https://app.velmorant.example/a/../*",
             "https://app.velmorant.example/(.*)",
             "https://a%7Cb/*",
             "https://xn--pp-8kc.example/*",
             "web+demo://host/*",
             "https:///*",
         }) {
        EXPECT_FALSE(UrlPattern::compile(text)) << text;
    }
}

}  // namespace
}  // namespace velmorant::url
