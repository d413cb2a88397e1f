/*
 * Serialises a Value to compact JSON. write_value visits the held alternative with ValueWriter,
 * which writes scalars directly and recurses through write_value for array items and object
 * members, appending everything to one shared output string. write and quote each start a fresh
 * string, and quote uses the string path alone.
 */
#include "json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "base/hex_digit.hpp"
#include "base/utf8_decode.hpp"

namespace velmorant::json {
namespace {

// Every text is written as valid UTF-8, whatever its source gave: a system's
// error text or a server's header may hold bytes that are not.
void write_string(std::string_view text, std::string& out) {
    out.push_back('"');
    // Invalid sequences are replaced before escaping, so the loop sees only valid UTF-8. The bytes
    // of multi-byte characters are at or above 0x80 and fall to the default branch unchanged, as
    // does 0x7f.
    for (const char c : replace_invalid_utf8(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out.push_back(hex_digit_lower(static_cast<unsigned char>(c) >> 4));
                    out.push_back(hex_digit_lower(static_cast<unsigned char>(c)));
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

template <typename Number>
void write_integer(Number number, std::string& out) {
    // The longest texts fit in 24 bytes: the 20 digits of UINT64_MAX, or the sign and 19 digits of
    // INT64_MIN.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

// The shortest text that reads back as the same double, and that still reads
// as a double: a whole value gets ".0", and the exponent loses the '+' and
// leading zeros that to_chars adds (1e+300 becomes 1e300).
void write_double(double number, std::string& out) {
    // JSON has no infinity or NaN, so those are written as null.
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    const std::string_view text(buffer, result.ptr);
    const std::size_t exponent_at = text.find('e');
    if (exponent_at == text.npos) {
        out += text;
        if (text.find('.') == text.npos) {
            out += ".0";
        }
        return;
    }
    out += text.substr(0, exponent_at + 1);
    std::string_view exponent = text.substr(exponent_at + 1);
    // Example: "1e-07" keeps "1e", pushes '-', drops the sign to leave "07", then strips the zero
    // to give "1e-7". A '+' is dropped without being copied, and the loop always keeps at least
    // one digit.
    if (exponent.front() == '-') {
        out.push_back('-');
    }
    exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') {
        exponent.remove_prefix(1);
    }
    out += exponent;
}

// Declared ahead so that ValueWriter can recurse into nested values.
void write_value(const Value& value, std::string& out);

struct ValueWriter {
    std::string& out;

    void operator()(std::nullptr_t) const { out += "null"; }
    void operator()(bool b) const { out += b ? "true" : "false"; }
    void operator()(std::int64_t i) const { write_integer(i, out); }
    void operator()(std::uint64_t u) const { write_integer(u, out); }
    void operator()(double d) const { write_double(d, out); }
    void operator()(const std::string& s) const { write_string(s, out); }

    void operator()(const Array& items) const {
        out.push_back('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A comma goes before every element but the first, so an empty array writes "[]".
            if (i > 0) {
                out.push_back(',');
            }
            write_value(items[i], out);
        }
        out.push_back(']');
    }

    void operator()(const Object& members) const {
        out.push_back('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) {
                out.push_back(',');
            }
            // Keys go through the same escaping as string values.
            write_string(members[i].first, out);
            out.push_back(':');
            write_value(members[i].second, out);
        }
        out.push_back('}');
    }
};

void write_value(const Value& value, std::string& out) {
    value.visit(ValueWriter{out});
}

}  // namespace

std::string write(const Value& value) {
    std::string out;
    write_value(value, out);
    return out;
}

std::string quote(std::string_view text) {
    std::string out;
    write_string(text, out);
    return out;
}

}  // namespace velmorant::json
