#include "shell/asset_lookup.hpp"

#include <array>

#include "url/percent_encoding.hpp"

namespace velmorant::shell {

namespace {

constexpr std::string_view START_PAGE = "index.html";

// Unknown extensions get "application/octet-stream", so that the engine
// never runs an unexpected file as a page.
std::string_view asset_content_type(std::string_view key) {
    if (key.ends_with(".html")) {
        return "text/html";
    }
    if (key.ends_with(".png")) {
        return "image/png";
    }
    return "application/octet-stream";
}

// The decoded path without its leading "/" and one trailing "/"; the start
// page for an empty path.
std::string relative_path(std::string_view request_path) {
    std::string path = url::percent_decode(request_path);
    if (path.ends_with('/')) {
        path.pop_back();
    }
    if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    return path.empty() ? std::string(START_PAGE) : path;
}

}  // namespace

Result<AssetResponse, AssetError> lookup_asset(const AssetTable& assets,
                                               std::string_view request_path) {
    const std::string path = relative_path(request_path);
    const std::array<std::string, 4> keys = {
        "/" + path,
        "/" + path + ".html",
        "/" + path + "/index.html",
        // Appended: GCC 12 sees a false overlap (-Wrestrict) in "/" + std::string.
        std::string("/").append(START_PAGE),
    };
    for (const std::string& key : keys) {
        AssetBytes body = assets.get(key);
        if (body) {
            return AssetResponse{std::move(*body), std::string(asset_content_type(key))};
        }
        if (body.error() == AssetError::Damaged) {
            return Failure{body.error()};
        }
    }
    return Failure{AssetError::Missing};
}

}  // namespace velmorant::shell
