#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/asset_table.hpp"

namespace velmorant::shell {

struct AssetResponse {
    std::vector<std::uint8_t> body;
    std::string content_type;
};

// Answers a request on the local origin from the packaged files. The path is
// taken as it arrives in the URL (percent-encoded); it loses one trailing "/",
// and is looked up as itself, then with ".html", then with "/index.html",
// and finally the start page answers. Missing only when even that is
// missing; damaged as soon as a file looked up does not decode, which is
// never served as another file.
// Content types: "text/html" for .html, "image/png" for .png, and
// "application/octet-stream" for anything else. No security policy header.
Result<AssetResponse, AssetError> lookup_asset(const AssetTable& assets,
                                               std::string_view request_path);

}  // namespace velmorant::shell
