#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::vector<std::string> build;

    friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

// Semantic Versioning 2.0.0; none when the text is not a valid version.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct PackageInformation {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// Fatal stop when the compiled-in version text does not parse.
PackageInformation make_package_information();

}  // namespace velmorant
