/*
 * Reads whole files in binary mode, either as bytes or as a string.
 */
#include "support/read_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmorant::testing {

std::vector<std::uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A failed open records a failure and goes on; reading a failed stream yields nothing, so the
    // result is empty.
    EXPECT_TRUE(in) << path;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string file_contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Unlike read_file, this does not check the open; a file that cannot be opened just reads as
    // empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace velmorant::testing
