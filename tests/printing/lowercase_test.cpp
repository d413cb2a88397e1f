/*
 * Checks full_lowercase against ICU's root-locale lowercasing. The first test maps every code
 * point outside the surrogate range one at a time and requires the same result as ICU; the second
 * covers the context rule that turns capital sigma into final sigma at the end of a word, checking
 * each expected result against both.
 */
#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "printing/lowercase.hpp"

namespace velmorant::printing {
namespace {

// ICU's lowercase of `text` in the root locale: no language tailoring.
std::u32string icu_lowercase(std::u32string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // Each UTF-32 unit needs at most two UTF-16 units, plus one for the terminator.
    std::u16string utf16(text.size() * 2 + 1, u'\0');
    int32_t length = 0;
    u_strFromUTF32(utf16.data(), static_cast<int32_t>(utf16.size()), &length,
                   reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()),
                   &status);
    // Lowercasing can lengthen text, as in the U+0130 case below, which becomes two code points,
    // so the output buffer leaves three units per input unit plus slack.
    std::u16string lower(length * 3 + 3, u'\0');
    const int32_t lower_length = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()),
                                              utf16.data(), length, "", &status);
    // Each UTF-16 unit gives at most one code point.
    std::u32string out(lower_length + 1, U'\0');
    int32_t out_length = 0;
    u_strToUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()),
                 &out_length, lower.data(), lower_length, &status);
    // One status runs through all three calls; ICU functions do nothing when handed a failure
    // status, so one check at the end covers them all.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    out.resize(out_length);
    return out;
}

TEST(Lowercase, MapsEveryCodePointAsIcuDoes) {
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const std::u32string text(1, c);
        // Only the first 10 differences are printed; the rest are only counted.
        if (full_lowercase(text) != icu_lowercase(text) && ++differences <= 10) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Lowercase, CapitalSigmaIsFinalAtTheEndOfAWord) {
    struct Case {
        std::u32string name;
        std::u32string lowercase;
    };
    const Case cases[] = {
        {U"\u039F\u0394\u039F\u03A3", U"\u03BF\u03B4\u03BF\u03C2"},
        {U"\u03A3", U"\u03C3"},
        {U"\u03A3\u0391", U"\u03C3\u03B1"},
        {U"\u0391\u03A3\u03A3", U"\u03B1\u03C3\u03C2"},
        {U"Caisse-\u039F\u0394\u039F\u03A3-2", U"caisse-\u03BF\u03B4\u03BF\u03C2-2"},
        // Case-ignorable characters on either side are looked through.
        {U"\u0391.\u03A3", U"\u03B1.\u03C2"},
        {U"\u0391\u03A3'\u0391", U"\u03B1\u03C3'\u03B1"},
        {U"\u0391\u03A3.", U"\u03B1\u03C2."},
        {U"\u0391 \u03A3", U"\u03B1 \u03C3"},
        // A letter both cased and case-ignorable is looked through too.
        {U"\u02B0\u03A3", U"\u02B0\u03C3"},
        {U"\u0130\u03A3", U"i\u0307\u03C2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.name));
        EXPECT_EQ(full_lowercase(c.name), c.lowercase);
        EXPECT_EQ(icu_lowercase(c.name), c.lowercase);
    }
}

}  // namespace
}  // namespace velmorant::printing
