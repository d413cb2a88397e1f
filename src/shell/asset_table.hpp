#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant::shell {

// The packaged files, keyed by their path with a leading "/".
class AssetTable {
  public:
    AssetTable() = default;
    explicit AssetTable(std::map<std::string, std::vector<std::uint8_t>, std::less<>> files)
        : files_(std::move(files)) {}

    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const {
        auto it = files_.find(key);
        if (it == files_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

  private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files_;
};

}  // namespace velmorant::shell
