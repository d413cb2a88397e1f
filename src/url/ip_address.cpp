/*
 * Parses and serializes the IP addresses that URL hosts may hold. IPv4 text is split on dots, and
 * each part is read as a decimal, octal or hex number that saturates instead of overflowing. The
 * parts are then range-checked and packed into 32 bits. IPv6 text goes through Ipv6Reader, which
 * fills eight 16-bit pieces from left to right, records where "::" stood and finally shifts the
 * pieces after it to the end. Serialization compresses the first longest run of zero pieces into
 * "::".
 */
#include "url/ip_address.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/hex_digit.hpp"

namespace velmorant::url {
namespace {

// Larger than any value an address part may have, so that long digit runs
// stay out of range without overflowing.
constexpr std::uint64_t SATURATED = std::uint64_t{1} << 40;

// A hex value at or above the radix counts as no digit, so "8" is refused in octal and "a" in
// decimal.
int digit_value(char c, unsigned radix) {
    const int value = hex_digit_value(c);
    return value < static_cast<int>(radix) ? value : -1;
}

std::vector<std::string_view> split_on_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    // Always yields at least one part: an empty text gives one empty part, and "a..b." gives "a",
    // "", "b" and "".
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
    if (input.empty()) {
        return std::nullopt;
    }
    unsigned radix = 10;
    // "0x" alone strips to nothing and reads as 0, while "0" alone stays decimal; "08" is octal
    // and fails at the "8".
    if (input.size() >= 2 && (input.starts_with("0x") || input.starts_with("0X"))) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input.front() == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : input) {
        const int digit = digit_value(c, radix);
        if (digit < 0) {
            return std::nullopt;
        }
        // SATURATED times 16 still fits in 64 bits, so the multiplication never wraps.
        value = std::min(value * radix + static_cast<std::uint64_t>(digit), SATURATED);
    }
    return value;
}

// Reads an IPv6 address piece by piece, as the Standard's parser does.
class Ipv6Reader {
  public:
    explicit Ipv6Reader(std::string_view input) : input_(input) {}

    std::optional<Ipv6Address> read() {
        // A leading ":" must be "::". It moves piece_index_ to 1 and records that index in
        // compress_.
        if (at() == ':') {
            if (input_.size() < 2 || input_[1] != ':') {
                return std::nullopt;
            }
            pointer_ += 2;
            compress_ = ++piece_index_;
        }
        while (at() != END) {
            // A ninth piece fails. Reading stops once an embedded IPv4 tail has taken the rest of
            // the input.
            if (piece_index_ == 8 || !read_piece()) {
                return std::nullopt;
            }
            if (embedded_ipv4_read_) {
                break;
            }
        }
        return finish();
    }

  private:
    static constexpr int END = -1;

    int at() const {
        return pointer_ < input_.size() ? static_cast<unsigned char>(input_[pointer_]) : END;
    }

    bool read_piece() {
        if (at() == ':') {
            // A second "::" fails.
            if (compress_) {
                return false;
            }
            ++pointer_;
            compress_ = ++piece_index_;
            return true;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // At most four hex digits are read; the fifth digit of "12345" is then a stray character
        // and fails below.
        for (; length < 4 && at() != END && digit_value(static_cast<char>(at()), 16) >= 0;
             ++length) {
            value = value * 16 + static_cast<unsigned>(digit_value(static_cast<char>(at()), 16));
            ++pointer_;
        }
        if (at() == '.') {
            // The digits just read were the first IPv4 number, so the pointer moves back over
            // them. The tail needs two free pieces, hence index 6 at most.
            if (length == 0 || piece_index_ > 6) {
                return false;
            }
            pointer_ -= length;
            embedded_ipv4_read_ = true;
            return read_embedded_ipv4();
        }
        if (at() == ':') {
            ++pointer_;
            // A trailing single ":", as in "1:", fails.
            if (at() == END) {
                return false;
            }
        } else if (at() != END) {
            return false;
        }
        address_[piece_index_++] = static_cast<std::uint16_t>(value);
        return true;
    }

    // The last two pieces written as four dotted decimal numbers.
    bool read_embedded_ipv4() {
        int numbers_seen = 0;
        while (at() != END) {
            if (numbers_seen > 0) {
                if (at() != '.' || numbers_seen == 4) {
                    return false;
                }
                ++pointer_;
            }
            if (!is_ascii_digit(at())) {
                return false;
            }
            std::optional<unsigned> part;
            for (; is_ascii_digit(at()); ++pointer_) {
                const auto digit = static_cast<unsigned>(at() - '0');
                // A digit after a leading 0 fails, so "01" is refused while "0" alone is fine.
                if (part == 0u) {
                    return false;
                }
                part = part.value_or(0) * 10 + digit;
                if (*part > 255) {
                    return false;
                }
            }
            address_[piece_index_] =
                static_cast<std::uint16_t>(address_[piece_index_] * 0x100 + *part);
            ++numbers_seen;
            if (numbers_seen == 2 || numbers_seen == 4) {
                ++piece_index_;
            }
        }
        return numbers_seen == 4;
    }

    std::optional<Ipv6Address> finish() {
        if (!compress_) {
            // Without "::" exactly eight pieces are needed.
            return piece_index_ == 8 ? std::optional(address_) : std::nullopt;
        }
        // Moves the pieces written after compress to the end, last first. For "1::2", 1 goes to
        // piece 0, the second ":" sets compress to 2 and 2 goes to piece 2, leaving piece_index_
        // at 3. One swap moves piece 2 to piece 7, which gives 1:0:0:0:0:0:0:2.
        int swaps = piece_index_ - *compress_;
        for (int index = 7; index != 0 && swaps > 0; --index, --swaps) {
            std::swap(address_[index], address_[*compress_ + swaps - 1]);
        }
        return address_;
    }

    std::string_view input_;
    std::size_t pointer_ = 0;
    Ipv6Address address_{};
    int piece_index_ = 0;
    std::optional<int> compress_;
    bool embedded_ipv4_read_ = false;
};

// The first longest run of two or more zero pieces, if any.
std::optional<int> longest_zero_run(const Ipv6Address& address) {
    std::optional<int> start;
    // best starts at 1, so a lone zero piece is never compressed. The strict ">" keeps the first
    // of equal runs: [1,0,0,2,0,0,3,4] picks index 1.
    int best = 1;
    for (int i = 0; i < 8;) {
        int end = i;
        while (end < 8 && address[end] == 0) {
            ++end;
        }
        if (end - i > best) {
            best = end - i;
            start = i;
        }
        // Jumps past a zero run without rescanning it; i + 1 steps over a non-zero piece.
        i = std::max(end, i + 1);
    }
    return start;
}

}  // namespace

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
    std::vector<std::string_view> parts = split_on_dots(input);
    // One trailing dot is allowed, as in "1.2.3.4."; an empty middle part fails when it is parsed.
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        const auto number = parse_ipv4_number(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    const std::size_t leading = numbers.size() - 1;
    if (std::any_of(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(leading),
                    [](std::uint64_t n) { return n > 255; }) ||
        numbers.back() >= std::uint64_t{1} << (8 * (4 - leading))) {
        return std::nullopt;
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i < leading; ++i) {
        address += numbers[i] << (8 * (3 - i));
    }
    return static_cast<std::uint32_t>(address);
}

bool ends_in_number(std::string_view domain) {
    std::vector<std::string_view> parts = split_on_dots(domain);
    // An empty domain does not end in a number, and a trailing dot is ignored, so "x.1." does.
    if (parts.back().empty()) {
        if (parts.size() == 1) {
            return false;
        }
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) {
        return true;
    }
    // A hex or octal form such as "0x1f" counts too, but "0x1g" does not, so that host stays a
    // domain.
    return parse_ipv4_number(last).has_value();
}

std::string serialize_ipv4(std::uint32_t address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string(address >> shift & 0xFF);
        if (shift > 0) {
            out.push_back('.');
        }
    }
    return out;
}

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
    return Ipv6Reader(input).read();
}

std::string serialize_ipv6(const Ipv6Address& address) {
    const std::optional<int> compress = longest_zero_run(address);
    std::string out;
    bool ignore_zero = false;
    for (int i = 0; i < 8; ++i) {
        // Zeros right after the chosen run are skipped; the flag drops at the first non-zero
        // piece, so later zeros still print.
        if (ignore_zero && address[i] == 0) {
            continue;
        }
        ignore_zero = false;
        if (compress == i) {
            // The piece before has already written its ":", so one more is enough, except at the
            // start: [1,0,0,0,0,0,0,2] gives "1::2" and all zeros give "::".
            out += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        char digits[4];
        // A 16-bit piece needs at most four hex digits, which to_chars writes in lower case.
        const auto end = std::to_chars(digits, digits + 4, address[i], 16).ptr;
        out.append(digits, end);
        if (i != 7) {
            out.push_back(':');
        }
    }
    return out;
}

}  // namespace velmorant::url
