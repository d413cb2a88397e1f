#include "json/string_reader.hpp"

#include <string_view>

#include "base/hex_digit.hpp"
#include "base/utf8_encode.hpp"

namespace velmorant::json::detail {
namespace {

constexpr char32_t HIGH_SURROGATE_FIRST = 0xD800;
constexpr char32_t LOW_SURROGATE_FIRST = 0xDC00;
constexpr char32_t LOW_SURROGATE_LAST = 0xDFFF;

Parsed<int> next_in_string(Cursor& cursor) {
    const int c = cursor.next();
    if (c == Cursor::END) {
        return cursor.fail("EOF while parsing a string");
    }
    return c;
}

Parsed<char32_t> read_hex4(Cursor& cursor) {
    char32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const Parsed<int> c = next_in_string(cursor);
        if (!c) {
            return Failure{c.error()};
        }
        const int digit = hex_digit_value(*c);
        if (digit < 0) {
            return cursor.fail("invalid escape");
        }
        unit = unit << 4 | static_cast<char32_t>(digit);
    }
    return unit;
}

bool is_low_surrogate(char32_t unit) {
    return unit >= LOW_SURROGATE_FIRST && unit <= LOW_SURROGATE_LAST;
}

// The low surrogate that must follow a high one at once, as an escape.
Parsed<char32_t> read_low_surrogate(Cursor& cursor) {
    for (const char expected : {'\\', 'u'}) {
        const Parsed<int> c = next_in_string(cursor);
        if (!c) {
            return Failure{c.error()};
        }
        if (*c != expected) {
            return cursor.fail("unexpected end of hex escape");
        }
    }
    Parsed<char32_t> unit = read_hex4(cursor);
    if (unit && !is_low_surrogate(*unit)) {
        return cursor.fail("lone leading surrogate in hex escape");
    }
    return unit;
}

// The code point of a \u escape whose "\u" has been consumed.
Parsed<char32_t> read_unicode_escape(Cursor& cursor) {
    Parsed<char32_t> first = read_hex4(cursor);
    if (!first) {
        return first;
    }
    if (is_low_surrogate(*first)) {
        return cursor.fail("lone trailing surrogate in hex escape");
    }
    if (*first < HIGH_SURROGATE_FIRST || *first >= LOW_SURROGATE_FIRST) {
        return first;
    }
    Parsed<char32_t> second = read_low_surrogate(cursor);
    if (!second) {
        return second;
    }
    return 0x10000 + ((*first - HIGH_SURROGATE_FIRST) << 10) + (*second - LOW_SURROGATE_FIRST);
}

template <typename Out>
Parsed<void> append_unicode_escape(Cursor& cursor, Out& out) {
    return read_unicode_escape(cursor).transform(
        [&](char32_t code_point) { append_utf8(code_point, out); });
}

template <typename Out>
Parsed<void> read_escape(Cursor& cursor, Out& out) {
    const Parsed<int> c = next_in_string(cursor);
    if (!c) {
        return Failure{c.error()};
    }
    switch (*c) {
        case '"':
        case '\\':
        case '/':
            out.push_back(static_cast<char>(*c));
            return {};
        case 'b':
            out.push_back('\b');
            return {};
        case 'f':
            out.push_back('\f');
            return {};
        case 'n':
            out.push_back('\n');
            return {};
        case 'r':
            out.push_back('\r');
            return {};
        case 't':
            out.push_back('\t');
            return {};
        case 'u':
            return append_unicode_escape(cursor, out);
        default:
            return cursor.fail("invalid escape");
    }
}

// Reads an escape whose backslash has been consumed, checking its form
// only: a \u escape names any code unit, paired or not.
Parsed<void> check_escape(Cursor& cursor) {
    const Parsed<int> c = next_in_string(cursor);
    if (!c) {
        return Failure{c.error()};
    }
    if (*c == 'u') {
        return read_hex4(cursor).transform([](char32_t) {});
    }
    if (std::string_view("\"\\/bfnrt").find(static_cast<char>(*c)) == std::string_view::npos) {
        return cursor.fail("invalid escape");
    }
    return {};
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

template <typename Out>
Parsed<void> read_utf8_sequence(Cursor& cursor, int lead, Out& out) {
    const LeadByte rule = lead_byte(lead);
    if (rule.continuations == 0) {
        return cursor.fail("invalid unicode code point");
    }
    out.push_back(static_cast<char>(lead));
    int low = rule.first_low;
    int high = rule.first_high;
    for (int i = 0; i < rule.continuations; ++i) {
        const Parsed<int> c = next_in_string(cursor);
        if (!c) {
            return Failure{c.error()};
        }
        if (*c < low || *c > high) {
            return cursor.fail("invalid unicode code point");
        }
        out.push_back(static_cast<char>(*c));
        low = 0x80;
        high = 0xBF;
    }
    return {};
}

// Appends the character that `c` begins, reading the rest of it; an escape
// is the caller's.
template <typename Out>
Parsed<void> read_character(Cursor& cursor, int c, Out& out) {
    if (c == Cursor::END) {
        return cursor.fail("EOF while parsing a string");
    }
    if (c < 0x20) {
        return cursor.fail("control character (\\u0000-\\u001F) found while parsing a string");
    }
    return read_utf8_sequence(cursor, c, out);
}

// Takes the characters of a string and keeps none.
struct Discard {
    void push_back(char) {}
};

// The string's characters into `out`, each escape read by `take_escape`.
template <typename Out, typename TakeEscape>
Parsed<void> read_string_into(Cursor& cursor, Out& out, TakeEscape take_escape) {
    for (int c = cursor.next(); c != '"'; c = cursor.next()) {
        // Most characters stand for themselves, which spares them the checks.
        if (c >= 0x20 && c < 0x80 && c != '\\') {
            out.push_back(static_cast<char>(c));
            continue;
        }
        const Parsed<void> read = c == '\\' ? take_escape() : read_character(cursor, c, out);
        if (!read) {
            return read;
        }
    }
    return {};
}

}  // namespace

Parsed<std::string> read_string(Cursor& cursor) {
    std::string out;
    return read_string_into(cursor, out, [&] { return read_escape(cursor, out); }).transform([&] {
        return std::move(out);
    });
}

Parsed<void> skip_string(Cursor& cursor) {
    Discard nothing;
    return read_string_into(cursor, nothing, [&] { return check_escape(cursor); });
}

}  // namespace velmorant::json::detail
