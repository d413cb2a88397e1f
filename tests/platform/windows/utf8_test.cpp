/*
 * Checks that to_utf8 turns UTF-16 text into UTF-8 byte for byte, over empty text, accented Latin
 * letters, a character outside the Basic Multilingual Plane held as a surrogate pair, and an
 * unpaired surrogate.
 */
#include "platform/windows/utf8.hpp"

#include <gtest/gtest.h>

namespace velmorant::platform::windows {
namespace {

TEST(Utf8, ConvertsSystemTextsAndReplacesUnpairedSurrogates) {
    struct Case {
        std::wstring utf16;
        std::string utf8;
    };
    const Case cases[] = {
        {L"", ""},
        {L"Acc\u00e8s refus\u00e9 \u00ab\u00a0\u00bb",
         "Acc\xc3\xa8s refus\xc3\xa9 \xc2\xab\xc2\xa0\xc2\xbb"},
        {L"\u2026 \U0001F4BE", "\xe2\x80\xa6 \xf0\x9f\x92\xbe"},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b",
         "a\xef\xbf\xbd"
         "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::windows::to_utf8(c.utf16), c.utf8);
    }
}

}  // namespace
}  // namespace velmorant::platform::windows
