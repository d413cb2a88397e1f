/*
 * Tests parse_version. It accepts exactly three dot-separated decimal parts, each fitting a u64
 * and allowing one leading plus sign and leading zeros, with Unicode White_Space allowed around
 * the whole text. The result is a VersionTriple ordered by its parts as numbers.
 */
#include "updater/version.hpp"

#include <gtest/gtest.h>

namespace velmorant::updater {
namespace {

TEST(ParseVersion, ReadsThreeNumbersAndRefusesEverythingElse) {
    // The u64 maximum; 18446744073709551616, one more, must be refused rather than wrap.
    constexpr std::uint64_t MAX = 18446744073709551615u;
    const struct {
        std::string_view text;
        std::optional<VersionTriple> expected;
    } cases[] = {
        {"0.3.0", VersionTriple{0, 3, 0}},
        {"\t0.3.0\t", VersionTriple{0, 3, 0}},
        {"\u00A00.3.0\u00A0", VersionTriple{0, 3, 0}},
        {"\u3000\u2029 \n0.3.0\u205F\u0085\r", VersionTriple{0, 3, 0}},
        {"00.003.000", VersionTriple{0, 3, 0}},
        {"+1.+2.+3", VersionTriple{1, 2, 3}},
        {"18446744073709551615.0.0", VersionTriple{MAX, 0, 0}},
        {"0.0.18446744073709551615", VersionTriple{0, 0, MAX}},
        {"18446744073709551616.0.0", std::nullopt},
        {"99999999999999999999.0.0", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.3-rc1", std::nullopt},
        {"v1.2.3", std::nullopt},
        {"1.2.3 a", std::nullopt},
        {"1.2.+", std::nullopt},
        {"1.2.-", std::nullopt},
        {"1.2.-3", std::nullopt},
        {"1.2.++3", std::nullopt},
        {"1.2. 3", std::nullopt},
        {"1.2.3\u200B", std::nullopt},  // zero width space is no White_Space
        {"\u0661.\u0662.\u0663", std::nullopt},
        {"", std::nullopt},
        {" \u00A0 ", std::nullopt},
    };
    for (const auto& c : cases) {
        // Every other form is refused: signs other than a single plus, spaces inside, extra or
        // missing parts, suffixes, prefixes and digits other than ASCII.
        EXPECT_EQ(parse_version(c.text), c.expected) << c.text;
    }
}

TEST(ParseVersion, ComparesPartsAsNumbers) {
    // Parts compare as numbers and in order: 10 > 9 decides the first line, and leading zeros and
    // plus signs do not change the value.
    EXPECT_GT(*parse_version("0.10.0"), *parse_version("0.9.9"));
    EXPECT_GT(*parse_version("1.0.0"), *parse_version("0.99.99"));
    EXPECT_EQ(*parse_version("0.3.0"), *parse_version("+0.03.0"));
}

}  // namespace
}  // namespace velmorant::updater
