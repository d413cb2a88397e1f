/*
 * Checks AssetTable::get, which returns the decompressed bytes stored under a key. The packed ui
 * table must match the files in ui/, with the host token in index.html replaced. Keys must match
 * exactly, and each call returns a buffer of its own. Stored data that is not exactly one whole
 * brotli stream yields Damaged.
 */
#include "shell/asset_table.hpp"
#include "support/read_file.hpp"

#include <gtest/gtest.h>

namespace velmorant::shell {

// Packed from ui/ by the build, as the executable's table is.
AssetTable make_ui_assets_for_tests();

namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::read_file;

TEST(PackedAssets, RoundTripBothFilesOfUi) {
    AssetTable table = make_ui_assets_for_tests();

    EXPECT_EQ(table.get("/icon.png"), read_file(VELMORANT_UI_DIR "/icon.png"));

    Bytes source = read_file(VELMORANT_UI_DIR "/index.html");
    std::string page(source.begin(), source.end());
    const std::string token = "@VELMORANT_APP_HOST@";
    // Without the token, the replace loop would do nothing, and the comparison would not show that
    // the host was substituted.
    ASSERT_NE(page.find(token), std::string::npos);
    // Each search starts again at the position just replaced, so every occurrence of the token
    // gets replaced.
    for (auto at = page.find(token); at != std::string::npos; at = page.find(token, at)) {
        page.replace(at, token.size(), VELMORANT_PACKED_TEST_HOST);
    }
    EXPECT_EQ(table.get("/index.html"), Bytes(page.begin(), page.end()));
}

// Case, a missing leading slash, a trailing slash and a missing extension all give Missing here;
// get itself maps no path to a default page.
TEST(PackedAssets, OnlyExactKeysAnswer) {
    AssetTable table = make_ui_assets_for_tests();
    for (const char* key : {"", "/", "index.html", "/index", "/index.html/", "/ICON.PNG", "/x"}) {
        EXPECT_EQ(table.get(key), AssetBytes(Failure{AssetError::Missing})) << key;
    }
}

TEST(PackedAssets, EveryCallGivesItsOwnBuffer) {
    AssetTable table = make_ui_assets_for_tests();
    auto first = table.get("/index.html");
    ASSERT_TRUE(first && !first->empty());
    const Bytes original = *first;
    // Zeroing the returned copy must leave the next get unchanged, which would fail if calls
    // shared one buffer.
    first->assign(first->size(), 0);
    EXPECT_EQ(table.get("/index.html"), original);
}

// brotli -c of the five bytes "hello".
constexpr std::uint8_t HELLO[] = {0x21, 0x10, 0x00, 0x04, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x03};
constexpr std::uint8_t HELLO_AND_MORE[] = {0x21, 0x10, 0x00, 0x04, 0x68, 0x65,
                                           0x6c, 0x6c, 0x6f, 0x03, 0x3f};
constexpr std::uint8_t GARBAGE[] = {0xff, 0xff, 0xff, 0xff};

// A stream cut by one byte, an empty entry, a whole stream followed by one extra byte, and bytes
// that are not brotli all give Damaged.
TEST(AssetTable, DecodesOnlyWholeStreams) {
    const CompressedAsset entries[] = {
        {"/hello", HELLO, sizeof HELLO},
        {"/cut", HELLO, sizeof HELLO - 1},
        {"/empty", HELLO, 0},
        {"/followed", HELLO_AND_MORE, sizeof HELLO_AND_MORE},
        {"/garbage", GARBAGE, sizeof GARBAGE},
    };
    AssetTable table(entries);
    EXPECT_EQ(table.get("/hello"), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    for (const char* key : {"/cut", "/empty", "/followed", "/garbage"}) {
        EXPECT_EQ(table.get(key), AssetBytes(Failure{AssetError::Damaged})) << key;
    }
}

}  // namespace
}  // namespace velmorant::shell
