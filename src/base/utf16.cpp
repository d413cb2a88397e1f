/*
 * Converts between UTF-16 and UTF-8: decoding joins surrogate pairs and replaces lone surrogates,
 * while encoding validates the UTF-8 first and splits code points above U+FFFF into surrogate
 * pairs.
 */
#include "base/utf16.hpp"

#include "base/utf8_decode.hpp"
#include "base/utf8_encode.hpp"

namespace velmorant {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string decode_utf16_lossy(std::u16string_view text) {
    // find gives npos when there is no NUL, and substr then keeps the whole text.
    text = text.substr(0, text.find(u'\0'));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (is_high_surrogate(unit) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i consumes the
            // low unit.
            append_utf8(0x10000 + ((unit - 0xD800u) << 10) + (text[++i] - 0xDC00u), out);
        } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            append_utf8(REPLACEMENT, out);
        } else {
            append_utf8(unit, out);
        }
    }
    return out;
}

std::optional<std::u16string> encode_utf16(std::string_view utf8) {
    const auto code_points = decode_utf8(utf8);
    if (!code_points) {
        return std::nullopt;
    }
    std::u16string out;
    out.reserve(code_points->size());
    for (const char32_t code_point : *code_points) {
        if (code_point < 0x10000) {
            out.push_back(static_cast<char16_t>(code_point));
        } else {
            // For 0x1F600, 0xF600 >> 10 = 0x3D gives D83D and 0xF600 & 0x3FF = 0x200 gives DE00;
            // decode_utf8 yields no surrogates, so each smaller value is one unit.
            out.push_back(static_cast<char16_t>(0xD800 + ((code_point - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

}  // namespace velmorant
