/*
 * Produces the short name a refusal gives a JSON value: Namer is visited over the Value's held
 * alternative, and each case renders its kind. Scalars and strings are shown with their value,
 * while sequences and maps are named by kind only. Strings pass through debug_quote and
 * escape_char, and doubles through float_text.
 */
#include "json/value_naming.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmorant::json {

namespace {

std::string escape_char(unsigned char c) {
    switch (c) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\0':
            return "\\0";
        default:
            break;
    }
    if (c < 0x20 || c == 0x7f) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u{%x}", c);
        return buffer;
    }
    return std::string(1, static_cast<char>(c));
}

// A float as a refusal shows it: plain decimal digits, never an exponent,
// with ".0" added to whole numbers ("9100.0").
std::string float_text(double value) {
    char buffer[400];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars yields "inf" or "nan" for non-finite values, and the isfinite test keeps ".0" off
    // those, while 9100 becomes "9100.0". When to_chars reports an error, the text of
    // std::to_string is used instead.
    std::string text = error == std::errc() ? std::string(buffer, end) : std::to_string(value);
    if (std::isfinite(value) && text.find('.') == std::string::npos) {
        text += ".0";
    }
    return text;
}

// A text in double quotes with quotes, backslashes and control characters
// escaped; other characters are kept.
std::string debug_quote(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        quoted += escape_char(c);
    }
    return quoted + "\"";
}

struct Namer {
    std::string operator()(std::nullptr_t) const { return "null"; }
    std::string operator()(bool b) const { return b ? "boolean `true`" : "boolean `false`"; }
    std::string operator()(std::int64_t i) const { return "integer `" + std::to_string(i) + "`"; }
    std::string operator()(std::uint64_t u) const { return "integer `" + std::to_string(u) + "`"; }
    std::string operator()(double d) const { return "floating point `" + float_text(d) + "`"; }
    std::string operator()(const std::string& s) const { return "string " + debug_quote(s); }
    std::string operator()(const Array&) const { return "sequence"; }
    std::string operator()(const Object&) const { return "map"; }
};

}  // namespace

std::string name_refused_value(const Value& value) {
    return value.visit(Namer{});
}

}  // namespace velmorant::json
