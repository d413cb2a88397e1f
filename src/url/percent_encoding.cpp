/*
 * Percent-encodes single bytes against the Standard's encode sets and decodes "%XX" escapes back
 * into bytes. The private set test decides membership, and append_encoded uses it byte by byte,
 * writing the byte itself or a three-character escape in upper-case hex.
 */
#include "url/percent_encoding.hpp"

#include "base/hex_digit.hpp"

namespace velmorant::url {
namespace {

// Bytes below 0x20 or above 0x7E, which include DEL and every byte of a non-ASCII code point,
// belong to all sets, so only printable ASCII reaches the per-set lists below.
bool in_set(unsigned char c, EncodeSet set) {
    if (c < 0x20 || c > 0x7E) {
        return true;
    }
    const std::string_view fragment = " \"<>`";
    const std::string_view query = " \"#<>";
    const std::string_view path = " \"#<>?^`{}";
    const std::string_view userinfo = " \"#<>?^`{}/:;=@[\\]|";
    switch (set) {
        case EncodeSet::C0Control:
            return false;
        case EncodeSet::Fragment:
            return fragment.find(c) != std::string_view::npos;
        case EncodeSet::Query:
            return query.find(c) != std::string_view::npos;
        case EncodeSet::SpecialQuery:
            // The special query set is the query set plus the apostrophe.
            return c == '\'' || query.find(c) != std::string_view::npos;
        case EncodeSet::Path:
            return path.find(c) != std::string_view::npos;
        case EncodeSet::Userinfo:
            return userinfo.find(c) != std::string_view::npos;
    }
    // Reached only by a value outside the enumerators; it is treated as a member so the byte gets
    // encoded.
    return true;
}

}  // namespace

void append_encoded(char byte, EncodeSet set, std::string& out) {
    const auto c = static_cast<unsigned char>(byte);
    if (!in_set(c, set)) {
        out.push_back(byte);
        return;
    }
    // A space, 0x20, gives "%", the digit for 0x20 >> 4 = 2, then the low digit 0, so "%20".
    out.push_back('%');
    out.push_back(hex_digit_upper(c >> 4));
    out.push_back(hex_digit_upper(c));
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" counts as an escape only when both following characters are hex digits; anything
        // else, such as "%zz", is copied unchanged.
        const bool escape = text[i] == '%' && i + 2 < text.size() &&
                            hex_digit_value(text[i + 1]) >= 0 && hex_digit_value(text[i + 2]) >= 0;
        if (!escape) {
            out.push_back(text[i]);
            continue;
        }
        // The high digit is shifted into the top nibble, so "a%2Fb" yields 0x2 << 4 | 0xF = 0x2F,
        // a slash.
        out.push_back(
            static_cast<char>(hex_digit_value(text[i + 1]) << 4 | hex_digit_value(text[i + 2])));
        // Together with the loop's own increment this skips the whole three-character escape.
        i += 2;
    }
    return out;
}

}  // namespace velmorant::url
