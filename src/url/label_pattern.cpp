/*
 * Compiles a wildcard pattern into tokens and matches labels against them code point by code
 * point. compile decodes the pattern as UTF-8 and turns each character into a literal, "?", "*" or
 * set token, with read_set parsing the sets. matches decodes the label, and matches_from walks the
 * label and the tokens together, backtracking only to the most recent "*". token_matches treats
 * "/" and "\" as the same character, in literals and in sets alike.
 */
#include "url/label_pattern.hpp"

#include <algorithm>

#include "base/utf8_decode.hpp"

namespace velmorant::url {
namespace {

bool is_separator(char32_t c) {
    return c == U'/' || c == U'\\';
}

bool same_character(char32_t a, char32_t b) {
    return a == b || (is_separator(a) && is_separator(b));
}

}  // namespace

std::optional<LabelPattern> LabelPattern::compile(std::string_view text) {
    const auto code_points = decode_utf8(text);
    if (!code_points) {
        return std::nullopt;
    }
    LabelPattern pattern;
    pattern.text_ = std::string(text);
    const std::u32string& p = *code_points;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == U'?') {
            // Inside a set "?", "*" and "[" are ordinary members, because read_set consumes them.
            pattern.tokens_.push_back({Token::Kind::AnyOne, 0, {}});
        } else if (p[i] == U'*') {
            pattern.tokens_.push_back({Token::Kind::AnyRun, 0, {}});
        } else if (p[i] != U'[') {
            pattern.tokens_.push_back({Token::Kind::Literal, p[i], {}});
        } else {
            Token token{Token::Kind::Set, 0, {}};
            const auto close = read_set(p, i, token.set);
            if (!close) {
                return std::nullopt;
            }
            pattern.tokens_.push_back(std::move(token));
            // The loop's increment then resumes after the closing "]".
            i = *close;
        }
    }
    return pattern;
}

std::optional<std::size_t> LabelPattern::read_set(std::u32string_view p, std::size_t open,
                                                  CharSet& set) {
    // A "!" right after "[" negates the set. In "[!]x]" the first "]" is a member and the second
    // one closes the set.
    set.negated = open + 1 < p.size() && p[open + 1] == U'!';
    std::size_t i = open + (set.negated ? 2 : 1);
    // A "]" first in the set is a member, not its end.
    for (bool first = true; i < p.size() && (first || p[i] != U']'); first = false) {
        // A "-" makes a range only between two members. Before "]" it is a member itself, so
        // "[a-]" holds "a" and "-".
        const bool range = i + 2 < p.size() && p[i + 1] == U'-' && p[i + 2] != U']';
        const char32_t high = range ? p[i + 2] : p[i];
        // A backwards range such as "z-a" fails the compile.
        if (high < p[i]) {
            return std::nullopt;
        }
        set.ranges.emplace_back(p[i], high);
        i += range ? 3 : 1;
    }
    // A pattern that runs out before "]" fails.
    return i < p.size() ? std::optional(i) : std::nullopt;
}

bool LabelPattern::CharSet::lists(char32_t c) const {
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool LabelPattern::token_matches(const Token& token, char32_t c) {
    switch (token.kind) {
        case Token::Kind::Literal:
            return same_character(token.literal, c);
        case Token::Kind::AnyOne:
        case Token::Kind::AnyRun:
            return true;
        case Token::Kind::Set: {
            // A separator belongs to the set when either separator is listed, so a set listing "/"
            // also matches "\", and a negated one rejects both.
            const bool listed = is_separator(c) ? token.set.lists(U'/') || token.set.lists(U'\\')
                                                : token.set.lists(c);
            return listed != token.set.negated;
        }
    }
    return false;
}

bool LabelPattern::matches(std::string_view label) const {
    const auto code_points = decode_utf8(label);
    return code_points && matches_from(*code_points);
}

// Walks pattern and label together; on a mismatch after a "*", lets that
// "*" take one more character and tries again from there.
bool LabelPattern::matches_from(std::u32string_view label) const {
    std::size_t t = 0;
    std::size_t l = 0;
    // Holds the token index after the last "*" and the label position from which that "*" began to
    // take characters.
    std::optional<std::pair<std::size_t, std::size_t>> last_run;
    while (l < label.size()) {
        if (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
            last_run = {++t, l};
        } else if (t < tokens_.size() && token_matches(tokens_[t], label[l])) {
            ++t;
            ++l;
        } else if (last_run) {
            // For "a*b" against "axb", the "*" records (2, 1). "b" fails on "x", so the "*" takes
            // "x" and "b" then matches at position 2.
            t = last_run->first;
            l = ++last_run->second;
        } else {
            return false;
        }
    }
    // Trailing "*" tokens match an empty rest, so an empty label matches a pattern made only of
    // "*".
    while (t < tokens_.size() && tokens_[t].kind == Token::Kind::AnyRun) {
        ++t;
    }
    return t == tokens_.size();
}

}  // namespace velmorant::url
