#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace velmorant::shell {

// One packed file as the build compiles it in: a complete brotli stream.
struct CompressedAsset {
    std::string_view key;
    const std::uint8_t* data;
    std::size_t size;
};

enum class AssetError {
    Missing,
    // The stream does not decode completely: the executable is damaged.
    Damaged,
};

using AssetBytes = Result<std::vector<std::uint8_t>, AssetError>;

// The packaged files, keyed by their path with a leading "/".
class AssetTable {
  public:
    AssetTable() = default;
    explicit AssetTable(std::map<std::string, std::vector<std::uint8_t>, std::less<>> files);
    // The streams are not copied: they must outlive the table (the build's
    // tables are static data).
    explicit AssetTable(std::span<const CompressedAsset> entries);

    // A new buffer on every call; compressed entries are decoded anew each
    // time.
    AssetBytes get(std::string_view key) const;

  private:
    using Stored = std::variant<std::vector<std::uint8_t>, std::span<const std::uint8_t>>;
    std::map<std::string, Stored, std::less<>> files_;
};

}  // namespace velmorant::shell
