#include "json/number_reader.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace velmorant::json::detail {
namespace {

bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

void take(Cursor& cursor, std::string& text) {
    text.push_back(static_cast<char>(cursor.next()));
}

// One or more digits: the number may not stop where a digit is required.
void take_digits(Cursor& cursor, std::string& text) {
    const int c = cursor.peek();
    if (c == Cursor::END) {
        cursor.fail("EOF while parsing a value");
    }
    if (!is_digit(c)) {
        cursor.fail("invalid number");
    }
    do {
        take(cursor, text);
    } while (is_digit(cursor.peek()));
}

// A leading zero stands alone.
void take_integer_part(Cursor& cursor, std::string& text) {
    if (cursor.peek() != '0') {
        take_digits(cursor, text);
        return;
    }
    take(cursor, text);
    if (is_digit(cursor.peek())) {
        cursor.fail("invalid number");
    }
}

// Exponent digits, capped far beyond any exponent that keeps a double finite
// and non-zero, yet low enough to add a digit count without overflow.
long long capped_exponent(std::string_view digits) {
    constexpr long long kCap = 1LL << 52;
    long long value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        if (value > kCap) {
            return kCap;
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

Value to_double(Cursor& cursor, std::string_view text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc::result_out_of_range) {
        return value;
    }
    if (is_at_least_one(text)) {
        cursor.fail("number out of range");
    }
    return text.front() == '-' ? -0.0 : 0.0;
}

template <typename Integer>
Value to_integer(Cursor& cursor, std::string_view text) {
    Integer value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        return to_double(cursor, text);
    }
    return value;
}

}  // namespace

Value read_number(Cursor& cursor, std::string& text) {
    text.clear();
    const bool negative = cursor.peek() == '-';
    if (negative) {
        take(cursor, text);
    }
    take_integer_part(cursor, text);
    bool whole = true;
    if (cursor.peek() == '.') {
        take(cursor, text);
        take_digits(cursor, text);
        whole = false;
    }
    if (const int c = cursor.peek(); c == 'e' || c == 'E') {
        take(cursor, text);
        if (const int sign = cursor.peek(); sign == '+' || sign == '-') {
            take(cursor, text);
        }
        take_digits(cursor, text);
        whole = false;
    }
    if (!whole) {
        return to_double(cursor, text);
    }
    return negative ? to_integer<std::int64_t>(cursor, text)
                    : to_integer<std::uint64_t>(cursor, text);
}

}  // namespace velmorant::json::detail
