/*
 * Supplies the packaged files: a table with a single small placeholder page stored uncompressed
 * under "/index.html", which is also the start page that asset lookup falls back to.
 */
#include "shell/packaged_assets.hpp"

namespace velmorant::shell {

namespace {

constexpr char PLACEHOLDER_PAGE[] =
    "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Velmorant</title>"
    "</head><body><h1>Velmorant</h1></body></html>\n";

}  // namespace

AssetTable make_packaged_assets() {
    std::string page = PLACEHOLDER_PAGE;
    return AssetTable({{"/index.html", std::vector<std::uint8_t>(page.begin(), page.end())}});
}

}  // namespace velmorant::shell
