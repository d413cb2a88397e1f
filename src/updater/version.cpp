/*
 * Parses "major.minor.patch" text into a VersionTriple. trim strips Unicode white space from both
 * ends. parse_version then splits the rest on dots, and parse_part turns each piece into a 64-bit
 * number. Any part count other than three, any stray character and any overflow all give none.
 */
#include "updater/version.hpp"

#include <array>
#include <limits>

#include "base/ascii.hpp"

namespace velmorant::updater {

namespace {

// The UTF-8 form of every White_Space character beyond ASCII.
constexpr std::array<std::string_view, 19> WIDE_WHITE_SPACE = {
    "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
    "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

// The length of the white-space character at the start (or the end) of
// `text`, 0 when there is none.
std::size_t white_space_length(std::string_view text, bool at_end) {
    if (text.empty()) {
        return 0;
    }
    // An ASCII space is one byte; otherwise each wide form is tried in turn and the byte length of
    // the one found is returned.
    if (is_ascii_white_space(at_end ? text.back() : text.front())) {
        return 1;
    }
    auto matches = [&](std::string_view space) {
        return at_end ? text.ends_with(space) : text.starts_with(space);
    };
    for (const std::string_view space : WIDE_WHITE_SPACE) {
        if (matches(space)) {
            return space.size();
        }
    }
    return 0;
}

std::string_view trim(std::string_view text) {
    // Each pass strips one character, so a run that mixes ASCII and wide spaces is removed whole.
    while (const std::size_t length = white_space_length(text, false)) {
        text.remove_prefix(length);
    }
    while (const std::size_t length = white_space_length(text, true)) {
        text.remove_suffix(length);
    }
    return text;
}

std::optional<std::uint64_t> parse_part(std::string_view part) {
    // Only a single "+" may lead the digits: "+" alone fails as empty, and "++1" fails at the
    // second "+".
    if (part.starts_with('+')) {
        part.remove_prefix(1);
    }
    if (part.empty()) {
        return std::nullopt;
    }
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : part) {
        if (!is_ascii_digit(c)) {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit fits only while value is at most (MAX - digit) / 10. For
        // "18446744073709551616", one past MAX, the value before the last digit is
        // 1844674407370955161 and the bound for digit 6 is 1844674407370955160, so it fails.
        if (value > (MAX - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<VersionTriple> parse_version(std::string_view text) {
    text = trim(text);
    std::array<std::uint64_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = text.find('.');
        const bool last = i + 1 == parts.size();
        if ((dot == std::string_view::npos) != last) {
            return std::nullopt;
        }
        const auto part = parse_part(text.substr(0, dot));
        if (!part) {
            return std::nullopt;
        }
        parts[i] = *part;
        // After the last part the whole remainder goes; otherwise only the part and its dot.
        text.remove_prefix(last ? text.size() : dot + 1);
    }
    return VersionTriple{parts[0], parts[1], parts[2]};
}

}  // namespace velmorant::updater
