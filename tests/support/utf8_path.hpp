#pragma once

#include <filesystem>
#include <string>

namespace velmorant::testing {

// A path as UTF-8 text, on both systems: for variables, messages and records.
inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

}  // namespace velmorant::testing
