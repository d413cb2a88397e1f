/*
 * Checks the manifest rules: is_valid_release decides whether a release may be offered, and
 * download_address gives the exact address to request. The cases cover the version (three numeric
 * parts, surrounding white space allowed), a 64-byte digest, an https address on one of the two
 * servers, and a size from 1 to 209715200.
 */
#include "updater/manifest_rules.hpp"

#include <gtest/gtest.h>

namespace velmorant::updater {
namespace {

TEST(ManifestRules, AcceptsOnlyReleasesThatMayBeOffered) {
    // The application host is only allowed with its port 8443, and the backend host only without a
    // port.
    const UpdateServers servers{"app.test:8443", "backend.test", std::nullopt, std::nullopt};
    // Version, url, sha256 and size come first; the two trailing fields stay default.
    const Release valid{"0.4.0", "https://backend.test/setup.exe", std::string(64, 'f'), 5, {}, {}};
    auto with = [&](std::string version, std::string url, std::string sha256, std::uint64_t size) {
        return Release{std::move(version), std::move(url), std::move(sha256), size, {}, {}};
    };
    std::string accented;
    for (int i = 0; i < 32; ++i) {
        // 32 copies of the two-byte UTF-8 é make 64 bytes, so the digest length is counted in
        // bytes.
        accented += "\u00e9";
    }
    const struct {
        const char* what;
        Release release;
        bool valid;
    } cases[] = {
        {"valid", valid, true},
        {"application host with its port",
         with("0.4.0", "https://app.test:8443/x", valid.sha256, 5), true},
        {"host ending the address", with("0.4.0", "https://backend.test", valid.sha256, 5), true},
        {"version in white space", with(" \n0.4.0\n ", valid.url, valid.sha256, 5), true},
        {"version with plus signs", with("+0.+4.+0", valid.url, valid.sha256, 5), true},
        {"two-part version", with("0.4", valid.url, valid.sha256, 5), false},
        {"four-part version", with("0.4.0.0", valid.url, valid.sha256, 5), false},
        {"version suffix", with("0.4.0-beta", valid.url, valid.sha256, 5), false},
        {"version prefix", with("v0.4.0", valid.url, valid.sha256, 5), false},
        {"empty version part", with("0..4", valid.url, valid.sha256, 5), false},
        {"negative version part", with("0.-4.0", valid.url, valid.sha256, 5), false},
        {"digest of 63 bytes", with("0.4.0", valid.url, std::string(63, 'f'), 5), false},
        {"digest of 65 bytes", with("0.4.0", valid.url, std::string(65, 'f'), 5), false},
        {"digest of 64 non-hex bytes", with("0.4.0", valid.url, std::string(64, 'z'), 5), true},
        {"digest of 32 two-byte characters", with("0.4.0", valid.url, accented, 5), true},
        {"upper-case scheme", with("0.4.0", "HTTPS://backend.test/x", valid.sha256, 5), false},
        {"space before the scheme", with("0.4.0", " https://backend.test/x", valid.sha256, 5),
         false},
        {"plain http", with("0.4.0", "http://backend.test/x", valid.sha256, 5), false},
        {"short address", with("0.4.0", "https:/", valid.sha256, 5), false},
        {"port", with("0.4.0", "https://backend.test:443/x", valid.sha256, 5), false},
        {"query", with("0.4.0", "https://backend.test?/x", valid.sha256, 5), false},
        {"fragment", with("0.4.0", "https://backend.test#/x", valid.sha256, 5), false},
        {"user information", with("0.4.0", "https://u@backend.test/x", valid.sha256, 5), false},
        {"trailing dot", with("0.4.0", "https://backend.test./x", valid.sha256, 5), false},
        {"upper-case host", with("0.4.0", "https://BACKEND.test/x", valid.sha256, 5), false},
        {"other host", with("0.4.0", "https://evil.test/x", valid.sha256, 5), false},
        {"application host without its port", with("0.4.0", "https://app.test/x", valid.sha256, 5),
         false},
        {"empty host", with("0.4.0", "https:///x", valid.sha256, 5), false},
        {"space in the path", with("0.4.0", "https://backend.test/a b.exe", valid.sha256, 5), true},
        {"path that is not UTF-8", with("0.4.0", "https://backend.test/caf\xE9", valid.sha256, 5),
         false},
        {"size 0", with("0.4.0", valid.url, valid.sha256, 0), false},
        {"size 1", with("0.4.0", valid.url, valid.sha256, 1), true},
        {"size 209715200", with("0.4.0", valid.url, valid.sha256, 209'715'200), true},
        {"size 209715201", with("0.4.0", valid.url, valid.sha256, 209'715'201), false},
    };
    // Every rejection gives this single message, whatever rule failed.
    const Result<void> invalid = fail("Manifeste de mise à jour invalide.");
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_release(c.release, servers), c.valid ? Result<void>() : invalid)
            << c.what;
    }
}

// What the check offers is requested as the URL parser writes it.
TEST(ManifestRules, TheDownloadAddressIsTheParsersSerialization) {
    // download_address percent-encodes spaces and UTF-8 bytes (é becomes %C3%A9) and resolves
    // "..". It drops the fragment, adds "/" to an empty path and gives nullopt for a path that is
    // not UTF-8.
    const struct {
        std::string url;
        std::optional<std::string> address;
    } cases[] = {
        {"https://backend.test/dl/Velmorant setup.exe",
         "https://backend.test/dl/Velmorant%20setup.exe"},
        {"https://backend.test/caf\u00e9.exe?v=1 2", "https://backend.test/caf%C3%A9.exe?v=1%202"},
        {"https://backend.test/a/../setup.exe#notes", "https://backend.test/setup.exe"},
        {"https://backend.test", "https://backend.test/"},
        {"https://backend.test/caf\xE9", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(download_address(c.url), c.address) << c.url;
    }
}

}  // namespace
}  // namespace velmorant::updater
