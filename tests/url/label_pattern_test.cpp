/*
 * Tests LabelPattern, which compiles a shell-style wildcard pattern with ?, * and bracket sets
 * that may hold ranges or start with !. The pattern must match a whole label. compile refuses
 * patterns it cannot read, and text returns the pattern as it was given.
 */
#include "url/label_pattern.hpp"

#include <gtest/gtest.h>

namespace velmorant::url {
namespace {

// One row: a pattern, a label, and whether they must match.
struct LabelCase {
    const char* pattern;
    const char* label;
    bool matches;
};

TEST(LabelPattern, MatchesWholeLabelsByShellWildcards) {
    const LabelCase cases[] = {
        {"main", "main", true},
        {"main", "Main", false},
        {"main", "main2", false},
        {"main", "xmain", false},
        {"main", "mai", false},
        {"main", "", false},
        {"?ain", "main", true},
        {"?ain", "ain", false},
        {"?", "é", true},
        {"m*", "m", true},
        {"m*", "main/sub", true},
        {"*n", "main", true},
        {"*a*n", "maintain", true},
        {"m*x", "maintain", false},
        {"*", "", true},
        {"**n", "main", true},
        {"[mn]ain", "nain", true},
        {"[mn]ain", "pain", false},
        {"[a-m]ain", "main", true},
        {"[a-l]ain", "main", false},
        {"[!m]ain", "main", false},
        {"[!m]ain", "gain", true},
        {"[]]x", "]x", true},
        {"[!]]x", "]x", false},
        {"[a-]x", "-x", true},
        {"win/main", "win\\main", true},
        {"win\\main", "win/main", true},
        {"win[/]main", "win\\main", true},
        {"win[!/]main", "win\\main", false},
        {"win?main", "win\\main", true},
        {"wi*ain", "win\\main", true},
    };
    for (const LabelCase& c : cases) {
        const auto pattern = LabelPattern::compile(c.pattern);
        ASSERT_TRUE(pattern) << c.pattern;
        EXPECT_EQ(pattern->matches(c.label), c.matches) << c.pattern << " ~ " << c.label;
        // compile keeps the text as written, without normalizing slashes.
        EXPECT_EQ(pattern->text(), c.pattern);
    }
}

TEST(LabelPattern, RefusesPatternsItCannotRead) {
    // Unclosed sets, an empty set, a reversed range and a byte that is not valid UTF-8 alone are
    // all refused.
    for (const char* text : {"[main", "[!", "[]", "ma[z-a]in", "\xC3"}) {
        EXPECT_FALSE(LabelPattern::compile(text)) << text;
    }
    // A label with an invalid byte matches nothing, even where the other characters would match.
    EXPECT_FALSE(LabelPattern::compile("main")->matches("ma\xFFin"));
}

}  // namespace
}  // namespace velmorant::url
