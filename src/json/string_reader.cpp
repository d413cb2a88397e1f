#include "json/string_reader.hpp"

#include "base/hex_digit.hpp"

namespace velmorant::json::detail {
namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;

int next_in_string(Cursor& cursor) {
    const int c = cursor.next();
    if (c == Cursor::END) {
        cursor.fail("EOF while parsing a string");
    }
    return c;
}

char32_t read_hex4(Cursor& cursor) {
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_digit_value(next_in_string(cursor));
        if (digit < 0) {
            cursor.fail("invalid escape");
        }
        unit = unit << 4 | static_cast<char32_t>(digit);
    }
    return unit;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

// The code point of a \u escape whose "\u" has been consumed; a high
// surrogate must be followed at once by an escaped low one.
char32_t read_unicode_escape(Cursor& cursor) {
    const char32_t first = read_hex4(cursor);
    if (is_low_surrogate(first)) {
        cursor.fail("lone trailing surrogate in hex escape");
    }
    if (first < kHighSurrogateFirst || first >= kLowSurrogateFirst) {
        return first;
    }
    if (next_in_string(cursor) != '\\' || next_in_string(cursor) != 'u') {
        cursor.fail("unexpected end of hex escape");
    }
    const char32_t second = read_hex4(cursor);
    if (!is_low_surrogate(second)) {
        cursor.fail("lone leading surrogate in hex escape");
    }
    return 0x10000 + ((first - kHighSurrogateFirst) << 10) + (second - kLowSurrogateFirst);
}

void append_utf8(char32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | code_point >> 6));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else if (code_point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | code_point >> 12));
        out.push_back(static_cast<char>(0x80 | (code_point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | code_point >> 18));
        out.push_back(static_cast<char>(0x80 | (code_point >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
}

void read_escape(Cursor& cursor, std::string& out) {
    switch (const int c = next_in_string(cursor)) {
        case '"':
        case '\\':
        case '/':
            out.push_back(static_cast<char>(c));
            return;
        case 'b':
            out.push_back('\b');
            return;
        case 'f':
            out.push_back('\f');
            return;
        case 'n':
            out.push_back('\n');
            return;
        case 'r':
            out.push_back('\r');
            return;
        case 't':
            out.push_back('\t');
            return;
        case 'u':
            append_utf8(read_unicode_escape(cursor), out);
            return;
        default:
            cursor.fail("invalid escape");
    }
}

// Which bytes may follow a UTF-8 lead byte: the first continuation byte has
// a narrower range for some leads, which shuts out overlong forms,
// surrogates and code points above U+10FFFF.
struct LeadByte {
    int continuations;
    int first_low;
    int first_high;
};

LeadByte lead_byte(int c) {
    if (c >= 0xC2 && c <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (c == 0xE0) {
        return {2, 0xA0, 0xBF};
    }
    if (c == 0xED) {
        return {2, 0x80, 0x9F};
    }
    if (c >= 0xE1 && c <= 0xEF) {
        return {2, 0x80, 0xBF};
    }
    if (c == 0xF0) {
        return {3, 0x90, 0xBF};
    }
    if (c >= 0xF1 && c <= 0xF3) {
        return {3, 0x80, 0xBF};
    }
    if (c == 0xF4) {
        return {3, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

void read_utf8_sequence(Cursor& cursor, int lead, std::string& out) {
    const LeadByte rule = lead_byte(lead);
    if (rule.continuations == 0) {
        cursor.fail("invalid unicode code point");
    }
    out.push_back(static_cast<char>(lead));
    int low = rule.first_low;
    int high = rule.first_high;
    for (int i = 0; i < rule.continuations; ++i) {
        const int c = next_in_string(cursor);
        if (c < low || c > high) {
            cursor.fail("invalid unicode code point");
        }
        out.push_back(static_cast<char>(c));
        low = 0x80;
        high = 0xBF;
    }
}

}  // namespace

std::string read_string(Cursor& cursor) {
    std::string out;
    for (;;) {
        const int c = next_in_string(cursor);
        if (c == '"') {
            return out;
        }
        if (c == '\\') {
            read_escape(cursor, out);
        } else if (c < 0x20) {
            cursor.fail("control character (\\u0000-\\u001F) found while parsing a string");
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            read_utf8_sequence(cursor, c, out);
        }
    }
}

}  // namespace velmorant::json::detail
