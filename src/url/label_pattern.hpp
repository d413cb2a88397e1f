#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmorant::url {

// A shell-style wildcard pattern for window and web view labels: "?" is one
// character, "*" any run of characters, "[set]" one character of the set
// (ranges such as "a-z" included) and "[!set]" one character outside it;
// every other character stands for itself. The whole label must match.
// Characters compare exactly, except that "/" and "\" match each other.
class LabelPattern {
  public:
    // None for a set without its closing "]", a range running backwards, or
    // text that is not UTF-8.
    static std::optional<LabelPattern> compile(std::string_view text);

    const std::string& text() const { return text_; }
    bool matches(std::string_view label) const;

  private:
    struct CharSet {
        std::vector<std::pair<char32_t, char32_t>> ranges;
        bool negated = false;

        // Whether a range holds `c`, before any negation.
        bool lists(char32_t c) const;
    };
    struct Token {
        enum class Kind { Literal, AnyOne, AnyRun, Set };
        Kind kind;
        char32_t literal = 0;
        CharSet set;
    };

    // The position of the set's closing "]"; none when it has none or a
    // range runs backwards.
    static std::optional<std::size_t> read_set(std::u32string_view p, std::size_t open,
                                               CharSet& set);
    static bool token_matches(const Token& token, char32_t c);
    bool matches_from(std::u32string_view label) const;

    std::string text_;
    std::vector<Token> tokens_;
};

}  // namespace velmorant::url
