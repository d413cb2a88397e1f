#include "base/utf8_decode.hpp"

namespace velmorant {
namespace {

// How many continuation bytes follow a lead byte, the bits the lead carries,
// and the range of the first continuation byte, which shuts out overlong
// forms, surrogates and code points above U+10FFFF.
struct LeadByte {
    int continuations;
    char32_t bits;
    unsigned char first_low;
    unsigned char first_high;
};

std::optional<LeadByte> lead_byte(unsigned char c) {
    if (c < 0x80) {
        return LeadByte{0, c, 0, 0};
    }
    if (c >= 0xC2 && c <= 0xDF) {
        return LeadByte{1, c & 0x1Fu, 0x80, 0xBF};
    }
    if (c >= 0xE0 && c <= 0xEF) {
        return LeadByte{2, c & 0x0Fu, static_cast<unsigned char>(c == 0xE0 ? 0xA0 : 0x80),
                        static_cast<unsigned char>(c == 0xED ? 0x9F : 0xBF)};
    }
    if (c >= 0xF0 && c <= 0xF4) {
        return LeadByte{3, c & 0x07u, static_cast<unsigned char>(c == 0xF0 ? 0x90 : 0x80),
                        static_cast<unsigned char>(c == 0xF4 ? 0x8F : 0xBF)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = lead_byte(static_cast<unsigned char>(text[i++]));
        if (!lead || text.size() - i < static_cast<std::size_t>(lead->continuations)) {
            return std::nullopt;
        }
        char32_t code_point = lead->bits;
        unsigned char low = lead->first_low;
        unsigned char high = lead->first_high;
        for (int n = 0; n < lead->continuations; ++n) {
            const auto c = static_cast<unsigned char>(text[i++]);
            if (c < low || c > high) {
                return std::nullopt;
            }
            code_point = code_point << 6 | (c & 0x3Fu);
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(code_point);
    }
    return out;
}

}  // namespace velmorant
