#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmorant::updater {

// One record of the release manifest.
struct Release {
    std::string version;
    std::string url;
    std::string sha256;
    std::uint64_t size = 0;
    std::optional<std::string> notes;
    std::optional<std::string> min_version;
};

}  // namespace velmorant::updater
