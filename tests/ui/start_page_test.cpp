/*
 * Reads the start page packed under "/index.html" in the test asset table and checks its exact
 * bytes. Three tests cover its line endings, a list of texts that must each appear exactly once,
 * and substrings whose counts are fixed. Each test fetches the page again through packed_page, and
 * count is the only measure the tests use.
 */
#include <gtest/gtest.h>

#include "shell/asset_table.hpp"

namespace velmorant::shell {

AssetTable make_ui_assets_for_tests();

namespace {

std::string packed_page() {
    auto bytes = make_ui_assets_for_tests().get("/index.html");
    // A missing asset becomes an empty page, so the tests fail on their checks instead of
    // dereferencing nothing.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    // The next search starts one past the last match, so overlapping matches count: "aaa" holds
    // "aa" twice.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(StartPage, EveryLineEndsInCrLfTheLastToo) {
    const std::string page = packed_page();
    ASSERT_TRUE(page.ends_with("\r\n"));
    // Equal counts of "\r", "\n" and "\r\n" mean every CR is followed by LF and every LF follows a
    // CR. ends_with covers the last line.
    EXPECT_EQ(count(page, "\r"), count(page, "\n"));
    EXPECT_EQ(count(page, "\r"), count(page, "\r\n"));
}

TEST(StartPage, HoldsItsTextsAndElementsByteForByte) {
    const std::string page = packed_page();
    // VELMORANT_PACKED_TEST_HOST must expand to a string literal, because it is joined by literal
    // concatenation into the two address lines.
    const char* const parts[] = {
        "<html lang=\"fr\">",
        "<meta charset=\"utf-8\">",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
        "<title>Velmorant</title>",
        "<img src=\"icon.png\" alt=\"Velmorant\">",
        "<div id=\"loading\">",
        "<h1>Velmorant</h1>",
        "<div id=\"updating\" hidden>",
        "<h1>Mise à jour de Velmorant</h1>",
        "<p id=\"upd-msg\">Téléchargement de la nouvelle version\u2026</p>",
        "<div id=\"offline\" hidden>",
        "<h1>Connexion impossible</h1>",
        "<p>Velmorant n'a pas pu joindre le serveur. La toute première ouverture nécessite une "
        "connexion Internet ; ensuite l'application fonctionne aussi hors ligne.</p>",
        "<button id=\"retry\" type=\"button\">Réessayer</button>",
        "\"Installation de la version \" + update.version + "
        "\"\u2026 l'application se relance toute seule.\"",
        "[hidden] { display: none !important; }",
        "const TARGET = \"https://" VELMORANT_PACKED_TEST_HOST "/app\";",
        "\"https://" VELMORANT_PACKED_TEST_HOST "/manifest.webmanifest\"",
    };
    for (const char* part : parts) {
        // Streaming the part names the failing text in the test output.
        EXPECT_EQ(count(page, part), 1u) << part;
    }
}

TEST(StartPage, KeepsPlainTypographyAndLoadsNothingElse) {
    const std::string page = packed_page();
    // "src=" once leaves only the image, and "<script" and "<script>" each once mean a single
    // script tag without attributes. "hidden>" twice matches the two hidden divs. No "...",
    // U+2019, U+00A0 or U+202F may appear.
    const std::pair<const char*, std::size_t> parts[] = {
        {"...", 0},         {"\u2019", 0},  {"\u00a0", 0},  {"\u202f", 0},
        {"@VELMORANT_", 0}, {"<link", 0},   {"src=", 1},    {"<style>", 1},
        {"<script>", 1},    {"<script", 1}, {"hidden>", 2},
    };
    for (auto [part, expected] : parts) {
        EXPECT_EQ(count(page, part), expected) << part;
    }
}

}  // namespace
}  // namespace velmorant::shell
