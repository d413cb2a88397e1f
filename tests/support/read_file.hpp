#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorant::testing {

// The whole file's bytes; a file that cannot be opened fails the test and
// reads as empty.
std::vector<std::uint8_t> read_file(const std::string& path);

}  // namespace velmorant::testing
