#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmorant::testing {

// The whole file's bytes; a file that cannot be opened fails the test and
// reads as empty.
std::vector<std::uint8_t> read_file(const std::string& path);

// The whole file as text; empty when it cannot be opened.
std::string file_contents(const std::filesystem::path& file);

}  // namespace velmorant::testing
