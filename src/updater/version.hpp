#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmorant::updater {

// Three numbers, compared major first, then minor, then patch.
struct VersionTriple {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;

    friend auto operator<=>(const VersionTriple&, const VersionTriple&) = default;
};

// The triple of "major.minor.patch" once white space (Unicode White_Space)
// is trimmed from both ends; each part is an optional "+" and ASCII digits
// with a value that fits 64 bits. Anything else is no version.
std::optional<VersionTriple> parse_version(std::string_view text);

}  // namespace velmorant::updater
