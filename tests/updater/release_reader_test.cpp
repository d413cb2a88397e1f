/*
 * Tests read_release, which turns a manifest text into a Release from either a JSON object with
 * named keys or a positional array of four to six elements. On failure it gives a message naming
 * the fault and its line and column. The tests compare whole Release values through fields and
 * check that a value under an unknown key is skipped at any depth. They also run a table of
 * malformed inputs against their exact error texts.
 */
#include "updater/release_reader.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace velmorant::updater {
namespace {

// Ties the six members into a tuple of references, so EXPECT_EQ can compare two Releases member by
// member through tuple equality and print every field when they differ.
auto fields(const Release& r) {
    return std::tie(r.version, r.url, r.sha256, r.size, r.notes, r.min_version);
}

TEST(ReadRelease, ReadsTheObjectAndTheArrayForm) {
    const std::string object = R"({"junk": {"deep": [[[{"x": "y", "x": null}]]]},
        "version": " 0.4.0\n", "url": "https://h/x", "sha256": "d", "size": 7,
        "notes": "n\u00e9", "minVersion": null, "junk": 1})";
    auto release = read_release(object);
    ASSERT_TRUE(release) << release.error().to_string();
    EXPECT_EQ(fields(*release),
              fields(Release{" 0.4.0\n", "https://h/x", "d", 7, "n\u00e9", std::nullopt}));

    // The array form may stop after four elements, leaving notes and min_version empty. Size takes
    // the largest u64, 18446744073709551615, without overflow.
    auto four = read_release(R"(["0.4.0", "https://h/x", "d", 18446744073709551615])");
    ASSERT_TRUE(four) << four.error().to_string();
    EXPECT_EQ(fields(*four), fields(Release{"0.4.0", "https://h/x", "d", 18446744073709551615u,
                                            std::nullopt, std::nullopt}));

    // With all six elements the sixth fills min_version.
    auto six = read_release(R"(["1.0.0", "u", "d", 1, null, "0.3.1"])");
    ASSERT_TRUE(six) << six.error().to_string();
    EXPECT_EQ(six->min_version, "0.3.1");
}

// Skipped values are checked for their form only, at any depth, without
// decoding their escapes; values that are kept still follow every rule.
TEST(ReadRelease, SkipsWhateverAnUnknownKeyHolds) {
    // 100000 levels of nesting around an object with a repeated key. Duplicates inside a skipped
    // value are not reported, and this depth is well below the 2^20 that the failure table shows
    // is refused.
    const std::string deep =
        std::string(100000, '[') + R"({"a":[],"a":{}})" + std::string(100000, ']');
    for (const std::string& skipped :
         {std::string(128, '[') + std::string(128, ']'), deep, std::string(R"("\ud800")"),
          std::string(R"({"k\udc00":["\udfff\ud800x"]})")}) {
        // The skipped value comes before all required keys, so reading must resume exactly after
        // it for version to come out as 1.0.0.
        auto release = read_release(R"({"x":)" + skipped +
                                    R"(,"version":"1.0.0","url":"u","sha256":"d","size":1})");
        // substr(0, 40) keeps the message short for the 200000-character deep case.
        ASSERT_TRUE(release) << skipped.substr(0, 40) << ": " << release.error().to_string();
        EXPECT_EQ(release->version, "1.0.0");
    }
}

TEST(ReadRelease, RefusesHostileManifestsNamingWhatAndWhere) {
    // head is 42 characters and ends in a comma without size, so each case appends the size entry
    // or the fault under test. For example, head + "}" puts the brace at column 43, where the
    // trailing comma is reported.
    const std::string head = R"({"version":"1.0.0","url":"u","sha256":"d",)";
    // Columns count characters read up to the fault: "" gives column 0 and "null" gives 4. For the
    // recursion case, head plus "size":1,"x": is 55 characters, and 2^20 + 1 brackets more ends at
    // 1048632. The 200-bracket case ends at 55 + 3 + 200 = 258 with the stray brace at 259. An
    // exponent such as 1e3 counts as floating point even when its value is whole.
    const struct {
        std::string body;
        std::string expected;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {" \n ", "EOF while parsing a value at line 2 column 1"},
        {"null", "invalid type: null, expected struct Release at line 1 column 4"},
        {R"("x")", "invalid type: string \"x\", expected struct Release at line 1 column 3"},
        {"5 ", "invalid type: integer `5`, expected struct Release at line 1 column 2"},
        {R"({"url":"u","sha256":"d","size":1})", "missing field `version` at line 1 column 33"},
        {R"({"version":"1.0.0","sha256":"d","size":1})", "missing field `url` at line 1 column 41"},
        {R"({"version":"1.0.0","url":"u","sha256":"d"})",
         "missing field `size` at line 1 column 42"},
        {head + "}", "trailing comma at line 1 column 43"},
        {head + R"("notes":null,"notes":null,"size":1})",
         "duplicate field `notes` at line 1 column 62"},
        {R"({"version":"1.0.0","version":"1.0.0"})",
         "duplicate field `version` at line 1 column 28"},
        {R"(["1.0.0","u","d"])",
         "invalid length 3, expected struct Release with 6 elements at line 1 column 17"},
        {R"([])", "invalid length 0, expected struct Release with 6 elements at line 1 column 2"},
        {R"(["1.0.0","u","d",1,null,null,"x"])", "trailing characters at line 1 column 30"},
        {R"(["1.0.0","u","d",1,null,null,])", "trailing comma at line 1 column 30"},
        {head + R"("size":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 52"},
        {head + R"("size":1.5})",
         "invalid type: floating point `1.5`, expected u64 at line 1 column 53"},
        {head + R"("size":1e3})",
         "invalid type: floating point `1000.0`, expected u64 at line 1 column 53"},
        {head + R"("size":"5"})", "invalid type: string \"5\", expected u64 at line 1 column 52"},
        {head + R"("size":null})", "invalid type: null, expected u64 at line 1 column 53"},
        {head + R"("size":[1]})", "invalid type: sequence, expected u64 at line 1 column 50"},
        {R"({"version":null})", "invalid type: null, expected a string at line 1 column 15"},
        {R"({"version":1})", "invalid type: integer `1`, expected a string at line 1 column 13"},
        {R"({"url":{"a":1}})", "invalid type: map, expected a string at line 1 column 8"},
        {R"({"notes":true})",
         "invalid type: boolean `true`, expected a string at line 1 column 13"},
        {head + R"("size":1} {})", "trailing characters at line 1 column 53"},
        {head + R"("size":1,})", "trailing comma at line 1 column 52"},
        {head + R"("size":1,"x":")" + "\xff\"}", "invalid unicode code point at line 1 column 57"},
        {head + R"("size":1,"x":[[[)" + std::string(200, '[') + "}",
         "expected value at line 1 column 259"},
        // A skipped value nests deeper than a kept one may, but not without end.
        {head + R"("size":1,"x":)" + std::string((1 << 20) + 1, '['),
         "recursion limit exceeded at line 1 column 1048632"},
        {head + R"("size":1,"x":[{"a":[}]]})", "expected value at line 1 column 63"},
        {head + R"("size":1,"x":"\u12G4"})", "invalid escape at line 1 column 61"},
        {head + R"("size":1,"x":"\q"})", "invalid escape at line 1 column 58"},
        {head + R"("notes":"\ud800","size":1})",
         "unexpected end of hex escape at line 1 column 58"},
        {head + R"("size":1)", "EOF while parsing an object at line 1 column 50"},
    };
    // Every case must fail, and the message is compared whole, so its wording, the type named and
    // the position all count.
    for (const auto& c : cases) {
        auto release = read_release(c.body);
        ASSERT_FALSE(release) << c.body;
        EXPECT_EQ(release.error().to_string(), c.expected) << c.body;
    }
}

}  // namespace
}  // namespace velmorant::updater
