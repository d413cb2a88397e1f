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

// The character at the start of `text`, which is not empty, and the bytes
// it takes; or none and the bytes of the maximal subpart that is invalid.
struct Step {
    std::optional<char32_t> code_point;
    std::size_t length;
};

Step decode_step(std::string_view text) {
    const auto lead = lead_byte(static_cast<unsigned char>(text.front()));
    if (!lead) {
        return {std::nullopt, 1};
    }
    char32_t code_point = lead->bits;
    unsigned char low = lead->first_low;
    unsigned char high = lead->first_high;
    std::size_t length = 1;
    for (int n = 0; n < lead->continuations; ++n) {
        if (length == text.size()) {
            return {std::nullopt, length};
        }
        const auto c = static_cast<unsigned char>(text[length]);
        if (c < low || c > high) {
            return {std::nullopt, length};
        }
        code_point = code_point << 6 | (c & 0x3Fu);
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    return {code_point, length};
}

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = decode_step(text.substr(i));
        if (!step.code_point) {
            return std::nullopt;
        }
        out.push_back(*step.code_point);
        i += step.length;
    }
    return out;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Step step = decode_step(text.substr(i));
        if (step.code_point) {
            out.append(text.substr(i, step.length));
        } else {
            out.append(REPLACEMENT_CHARACTER);
        }
        i += step.length;
    }
    return out;
}

}  // namespace velmorant
