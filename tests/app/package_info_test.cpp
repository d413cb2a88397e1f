/*
 * Checks the version parser against valid and invalid Semantic Versioning strings and that the
 * package information carries the parsed version. Each case streams its input text, so a failure
 * names the string that broke.
 */
#include "app/package_info.hpp"

#include <gtest/gtest.h>

namespace velmorant {
namespace {

struct ValidCase {
    const char* text;
    SemanticVersion expected;
};

// Pre-release and build parts split on dots into identifier lists, e.g. "1.0.0-alpha.1+build.5"
// gives {"alpha", "1"} and {"build", "5"}.
TEST(SemanticVersion, ParsesValidVersions) {
    const ValidCase cases[] = {
        {"0.3.0", {0, 3, 0, {}, {}}},
        {"1.0.0-alpha.1+build.5", {1, 0, 0, {"alpha", "1"}, {"build", "5"}}},
        {"10.20.30", {10, 20, 30, {}, {}}},
        {"1.0.0-0.3.7", {1, 0, 0, {"0", "3", "7"}, {}}},
        {"1.0.0-x-y-z.--", {1, 0, 0, {"x-y-z", "--"}, {}}},
        {"1.0.0-0A.is.legal", {1, 0, 0, {"0A", "is", "legal"}, {}}},
        {"1.0.0+001.exp-sha.5114f85", {1, 0, 0, {}, {"001", "exp-sha", "5114f85"}}},
        {"1.0.0-rc.1+build-1", {1, 0, 0, {"rc", "1"}, {"build-1"}}},
        {"18446744073709551615.0.0", {18446744073709551615u, 0, 0, {}, {}}},
    };
    for (const ValidCase& c : cases) {
        EXPECT_EQ(parse_semantic_version(c.text), c.expected) << c.text;
    }
}

TEST(SemanticVersion, RejectsInvalidVersions) {
    const char* cases[] = {
        "",
        "1.0",
        "1.0.0.0",
        "01.0.0",
        "1.00.0",
        "1.0.00",
        "1..0",
        "1.0.0-",
        "1.0.0+",
        "1.0.0-01",
        "1.0.0-alpha..1",
        "1.0.0-alpha.",
        "1.0.0+build..5",
        "1.0.0+a+b",
        "1.0.0-al_pha",
        "1.0.0-é",
        "v1.0.0",
        " 1.0.0",
        "1.0.0 ",
        "+1.0.0",
        "-1.0.0",
        "1.-0.0",
        "a.b.c",
        "18446744073709551616.0.0",
        "0.0.99999999999999999999",
    };
    for (const char* text : cases) {
        EXPECT_EQ(parse_semantic_version(text), std::nullopt) << text;
    }
}

TEST(PackageInformation, DescribesTheShellWithItsParsedVersion) {
    PackageInformation info = make_package_information();
    EXPECT_EQ(info.name, "Velmorant");
    EXPECT_EQ(info.version, (SemanticVersion{0, 3, 0, {}, {}}));
    EXPECT_EQ(info.authors, "");
    EXPECT_EQ(info.description, "Velmorant pour Windows");
    EXPECT_EQ(info.package_name, "velmorant");
}

}  // namespace
}  // namespace velmorant
