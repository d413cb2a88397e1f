/*
 * Checks lookup_asset, which maps a request path to a table entry and a content type. A path is
 * percent-decoded and a single trailing slash is ignored. It is then tried as it is, with ".html"
 * added, and as a folder's index.html. Finally the start page /index.html answers anything left
 * unmatched. The content type follows the key that answered. A table without a start page reports
 * Missing, and an entry that cannot be decoded reports Damaged instead of serving another page.
 */
#include "shell/asset_lookup.hpp"

#include <gtest/gtest.h>

namespace velmorant::shell {

AssetTable make_ui_assets_for_tests();

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

struct Expected {
    const char* request_path;
    const char* key;
    const char* content_type;
};

// Both "" and "/" give the start page, "%2E" decodes to a dot, and "/a%20b" has no entry in this
// table, so it falls through to the start page.
TEST(AssetLookup, PackedFilesAnswerTheirPathsAndTheStartPageTheRest) {
    AssetTable table = make_ui_assets_for_tests();
    const Expected cases[] = {
        {"/", "/index.html", "text/html"},           {"", "/index.html", "text/html"},
        {"/index.html", "/index.html", "text/html"}, {"/index", "/index.html", "text/html"},
        {"/icon.png", "/icon.png", "image/png"},     {"/icon.png/", "/icon.png", "image/png"},
        {"/icon%2Epng", "/icon.png", "image/png"},   {"/nothing", "/index.html", "text/html"},
        {"/a%20b", "/index.html", "text/html"},
    };
    for (const auto& [request_path, key, content_type] : cases) {
        auto response = lookup_asset(table, request_path);
        ASSERT_TRUE(response) << request_path;
        EXPECT_EQ(response->body, *table.get(key)) << request_path;
        EXPECT_EQ(response->content_type, content_type) << request_path;
    }
}

// A table where every step of the order has something to find.
AssetTable layered_table() {
    // Entries come in pairs that test the order of the steps. "/guide" and "/guide.html" both
    // exist, so the exact key must win. "/help.html" and "/help/index.html" both exist, so the
    // ".html" step must come before the folder index.
    return AssetTable({
        {"/index.html", bytes("start")},
        {"/a b", bytes("decoded")},
        {"/guide", bytes("guide itself")},
        {"/guide.html", bytes("guide page")},
        {"/help.html", bytes("help page")},
        {"/help/index.html", bytes("help folder")},
        {"/docs/index.html", bytes("docs folder")},
        {"/100%zz", bytes("stray percent")},
        {"/data.json", bytes("{}")},
    });
}

// Decoding comes before the slash is dropped, so "/help%2F" becomes "/help/" and is then served as
// the help page. "/%2Fguide" decodes to "//guide", which matches nothing. "/100%zz" has a bad
// escape and is looked up as written. "/guide//" keeps one slash after trimming and falls through
// to the start page.
TEST(AssetLookup, TriesPathThenHtmlThenFolderIndexThenStartPage) {
    AssetTable table = layered_table();
    const std::pair<const char*, const char*> cases[] = {
        {"/a%20b", "decoded"},        {"/guide", "guide itself"}, {"/help", "help page"},
        {"/docs", "docs folder"},     {"/docs/", "docs folder"},  {"/missing", "start"},
        {"/100%zz", "stray percent"}, {"/guide//", "start"},      {"/%2Fguide", "start"},
        {"/help%2F", "help page"},
    };
    for (auto [request_path, body] : cases) {
        auto response = lookup_asset(table, request_path);
        ASSERT_TRUE(response) << request_path;
        EXPECT_EQ(response->body, bytes(body)) << request_path;
    }
}

// Only .html gives text/html in this table. "/help" gets text/html because /help.html answered it.
// "/guide", which has no extension, and ".json" get application/octet-stream.
TEST(AssetLookup, ContentTypeFollowsTheKeyThatAnswered) {
    AssetTable table = layered_table();
    const std::pair<const char*, const char*> cases[] = {
        {"/help", "text/html"},
        {"/guide", "application/octet-stream"},
        {"/data.json", "application/octet-stream"},
    };
    for (auto [request_path, content_type] : cases) {
        EXPECT_EQ(lookup_asset(table, request_path)->content_type, content_type) << request_path;
    }
}

// With no /index.html, an unmatched path fails with Missing instead of giving an empty answer,
// while an exact key still answers.
TEST(AssetLookup, NothingWithoutAStartPage) {
    AssetTable table({{"/icon.png", bytes("png")}});
    EXPECT_EQ(lookup_asset(table, "/nothing").error(), AssetError::Missing);
    EXPECT_TRUE(lookup_asset(table, "/icon.png"));
}

// brotli -c of "start", and bytes that are no brotli stream.
constexpr std::uint8_t START[] = {0x0f, 0x02, 0x80, 0x73, 0x74, 0x61, 0x72, 0x74, 0x03};
constexpr std::uint8_t GARBAGE[] = {0xff, 0xff, 0xff, 0xff};

// "/report" reaches the damaged "/report.html" through the ".html" step and fails there too,
// instead of going on to the start page.
TEST(AssetLookup, DamagedFileFailsInsteadOfServingAnother) {
    const CompressedAsset entries[] = {
        {"/index.html", START, sizeof START},
        {"/report.html", GARBAGE, sizeof GARBAGE},
    };
    AssetTable table(entries);
    auto start = lookup_asset(table, "/");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->body, bytes("start"));
    for (const char* request_path : {"/report.html", "/report"}) {
        auto response = lookup_asset(table, request_path);
        ASSERT_FALSE(response) << request_path;
        EXPECT_EQ(response.error(), AssetError::Damaged) << request_path;
    }
}

}  // namespace
}  // namespace velmorant::shell
