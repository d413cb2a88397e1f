#include "json/number_reader.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "base/ascii.hpp"

namespace velmorant::json::detail {
namespace {

void take(Cursor& cursor, std::string& text) {
    text.push_back(static_cast<char>(cursor.next()));
}

// One or more digits: the number may not stop where a digit is required.
Parsed<void> take_digits(Cursor& cursor, std::string& text) {
    const int c = cursor.peek();
    if (c == Cursor::END) {
        return cursor.fail("EOF while parsing a value");
    }
    if (!is_ascii_digit(c)) {
        return cursor.fail("invalid number");
    }
    do {
        take(cursor, text);
    } while (is_ascii_digit(cursor.peek()));
    return {};
}

// A leading zero stands alone.
Parsed<void> take_integer_part(Cursor& cursor, std::string& text) {
    if (cursor.peek() != '0') {
        return take_digits(cursor, text);
    }
    take(cursor, text);
    if (is_ascii_digit(cursor.peek())) {
        return cursor.fail("invalid number");
    }
    return {};
}

Parsed<void> take_fraction(Cursor& cursor, std::string& text) {
    if (cursor.peek() != '.') {
        return {};
    }
    take(cursor, text);
    return take_digits(cursor, text);
}

Parsed<void> take_exponent(Cursor& cursor, std::string& text) {
    if (const int c = cursor.peek(); c != 'e' && c != 'E') {
        return {};
    }
    take(cursor, text);
    if (const int sign = cursor.peek(); sign == '+' || sign == '-') {
        take(cursor, text);
    }
    return take_digits(cursor, text);
}

// The text of a number, up to the character after it, which stays peeked.
// Yields whether it is written as an integer: a fraction or an exponent makes
// a double even of a whole value.
Parsed<bool> take_number(Cursor& cursor, std::string& text) {
    if (cursor.peek() == '-') {
        take(cursor, text);
    }
    return take_integer_part(cursor, text).and_then([&] {
        const std::size_t integer_end = text.size();
        return take_fraction(cursor, text)
            .and_then([&] { return take_exponent(cursor, text); })
            .transform([&] { return text.size() == integer_end; });
    });
}

// Exponent digits, capped far beyond any exponent that keeps a double finite
// and non-zero, yet low enough to add a digit count without overflow.
long long capped_exponent(std::string_view digits) {
    constexpr long long CAP = 1LL << 52;
    long long value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > CAP) {
            return CAP;
        }
    }
    return value;
}

// A valid non-zero decimal that from_chars finds out of range is either above
// the largest double or below half the smallest one; whether it is at least 1
// tells which.
bool is_at_least_one(std::string_view text) {
    if (text.front() == '-') {
        text.remove_prefix(1);
    }
    const std::size_t exponent_at = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exponent_at);
    const std::size_t point = mantissa.find('.');
    const auto integer_digits =
        static_cast<long long>(point == mantissa.npos ? mantissa.size() : point);
    const auto first_non_zero = static_cast<long long>(mantissa.find_first_of("123456789"));
    // Power of ten of the first non-zero digit, the point sitting between
    // powers 0 and -1.
    const long long power = first_non_zero < integer_digits ? integer_digits - first_non_zero - 1
                                                            : integer_digits - first_non_zero;
    long long exponent = 0;
    if (exponent_at != text.npos) {
        std::string_view digits = text.substr(exponent_at + 1);
        const bool negative = digits.front() == '-';
        if (negative || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        exponent = negative ? -capped_exponent(digits) : capped_exponent(digits);
    }
    return power + exponent >= 0;
}

Parsed<Value> to_double(Cursor& cursor, std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc::result_out_of_range) {
        return Value(value);
    }
    if (is_at_least_one(text)) {
        return cursor.fail("number out of range");
    }
    return Value(text.front() == '-' ? -0.0 : 0.0);
}

template <typename Integer>
Parsed<Value> to_integer(Cursor& cursor, std::string_view text) {
    Integer value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return to_double(cursor, text);
    }
    return Value(value);
}

}  // namespace

Parsed<Value> read_number(Cursor& cursor, std::string& text) {
    if (const auto plain = cursor.take_plain_integer()) {
        return Value(*plain);
    }
    text.clear();
    return take_number(cursor, text).and_then([&](bool integer) {
        if (!integer) {
            return to_double(cursor, text);
        }
        return text.front() == '-' ? to_integer<std::int64_t>(cursor, text)
                                   : to_integer<std::uint64_t>(cursor, text);
    });
}

}  // namespace velmorant::json::detail
