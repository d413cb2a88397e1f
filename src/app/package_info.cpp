/*
 * Parses Semantic Versioning text into three core numbers plus pre-release and build identifiers,
 * and builds the package information from the compiled-in version. parse_semantic_version cuts the
 * build part after the first '+', then the pre-release part after the first '-' of what is left,
 * and last reads the dot-separated core. Any refused piece gives no version, and
 * make_package_information turns that into a fatal stop.
 */
#include "app/package_info.hpp"

#include <charconv>

#include "app/app_config.hpp"
#include "base/ascii.hpp"
#include "platform/fatal_stop.hpp"

namespace velmorant {

namespace {

bool is_identifier_char(char c) {
    return is_ascii_alphanumeric(c) || c == '-';
}

bool all_digits(std::string_view text) {
    for (char c : text) {
        if (!is_ascii_digit(c)) {
            return false;
        }
    }
    return true;
}

bool has_leading_zero(std::string_view digits) {
    return digits.size() > 1 && digits[0] == '0';
}

// A numeric part of the version core: digits only, no leading zero, fits 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
    // Empty text, any non-digit (so no sign) and a leading zero such as "01" are refused before
    // conversion; "0" alone passes.
    if (text.empty() || !all_digits(text) || has_leading_zero(text)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 18446744073709551615 gives result_out_of_range and no number.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits at every '.', keeping empty pieces so that they can be refused.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            // Empty text yields one empty piece and "1..2" yields "1", "", "2", so callers see the
            // empty part and refuse it.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

bool valid_identifier(std::string_view id, bool numeric_without_leading_zero) {
    if (id.empty()) {
        return false;
    }
    for (char c : id) {
        if (!is_identifier_char(c)) {
            return false;
        }
    }
    // Only pre-release identifiers refuse an all-digit one with a leading zero: "-01" fails, "+01"
    // is kept; "0" and "0a" pass both ways.
    return !(numeric_without_leading_zero && all_digits(id) && has_leading_zero(id));
}

std::optional<std::vector<std::string>> parse_identifiers(std::string_view text,
                                                          bool is_pre_release) {
    std::vector<std::string> ids;
    // Nothing after the '+' or '-' splits into one empty identifier and is refused, so "1.0.0-"
    // has no version.
    for (std::string_view id : split_dots(text)) {
        if (!valid_identifier(id, is_pre_release)) {
            return std::nullopt;
        }
        ids.emplace_back(id);
    }
    return ids;
}

bool parse_core(std::string_view core, SemanticVersion& version) {
    std::vector<std::string_view> parts = split_dots(core);
    if (parts.size() != 3) {
        return false;
    }
    auto major = parse_number(parts[0]);
    auto minor = parse_number(parts[1]);
    auto patch = parse_number(parts[2]);
    if (!major || !minor || !patch) {
        return false;
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return true;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
    SemanticVersion version;
    // The build is cut first, so a '-' inside it is never read as a pre-release start: "1.0.0+a-b"
    // has build "a-b" and no pre-release.
    std::size_t plus = text.find('+');
    if (plus != std::string_view::npos) {
        auto build = parse_identifiers(text.substr(plus + 1), false);
        if (!build) {
            return std::nullopt;
        }
        version.build = std::move(*build);
        text = text.substr(0, plus);
    }
    // Only the first '-' ends the core, so "1.0.0-rc-1" has the single pre-release identifier
    // "rc-1".
    std::size_t dash = text.find('-');
    if (dash != std::string_view::npos) {
        auto pre_release = parse_identifiers(text.substr(dash + 1), true);
        if (!pre_release) {
            return std::nullopt;
        }
        version.pre_release = std::move(*pre_release);
        text = text.substr(0, dash);
    }
    if (!parse_core(text, version)) {
        return std::nullopt;
    }
    return version;
}

PackageInformation make_package_information() {
    auto version = parse_semantic_version(VERSION_TEXT);
    if (!version) {
        VELMORANT_FATAL("the compiled-in version text is not a semantic version");
    }
    return PackageInformation{
        .name = PRODUCT_NAME,
        .version = std::move(*version),
        .authors = "",
        .description = "Velmorant pour Windows",
        .package_name = "velmorant",
    };
}

}  // namespace velmorant
