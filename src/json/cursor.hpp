#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.hpp"
#include "base/result.hpp"
#include "json/reader.hpp"

namespace velmorant::json::detail {

// What one step of reading yields; the first failing step ends the read.
template <typename T>
using Parsed = Result<T, ReadError>;

// One character of look-ahead over text in memory or over a stream buffer,
// which is read in chunks. A character counts as consumed for the reported
// position as soon as it has been looked at, so an error about an unexpected
// character points at that character.
class Cursor {
  public:
    static constexpr int END = std::char_traits<char>::eof();

    explicit Cursor(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}
    explicit Cursor(std::streambuf* source) : source_(source) {}

    // The next character as an unsigned char value, or END; it stays next.
    int peek() {
        if (!has_peeked_) {
            peeked_ = pull();
            has_peeked_ = true;
        }
        return peeked_;
    }

    // Drops the character returned by `peek`.
    void bump() { has_peeked_ = false; }

    int next() {
        const int c = peek();
        bump();
        return c;
    }

    // Skips JSON white space and peeks at the first other character.
    int peek_non_space() {
        int c = peek();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            bump();
            c = peek();
        }
        return c;
    }

    // With the first digit of a number peeked: when the number is a plain
    // integer of at most 18 digits (so that it fits 64 bits), without a
    // leading zero and followed by no fraction or exponent, consumes it and
    // yields its value, as the full number reader would, only sooner: the
    // long arrays of small integers that carry raw bytes are made of such
    // numbers. Leaves anything else untouched for the full reader, which
    // also reports the faults.
    std::optional<std::uint64_t> take_plain_integer() {
        if (!has_peeked_ || !is_ascii_digit(peeked_)) {
            return std::nullopt;
        }
        std::uint64_t value = static_cast<std::uint64_t>(peeked_ - '0');
        const char* p = next_;
        for (; p != end_ && is_ascii_digit(*p); ++p) {
            if (value == 0 || p - next_ >= 17) {
                return std::nullopt;
            }
            value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        // A stream may go on in its next chunk.
        if (p == end_ ? source_ != nullptr : *p == '.' || *p == 'e' || *p == 'E') {
            return std::nullopt;
        }
        column_ += static_cast<std::size_t>(p - next_);
        next_ = p;
        has_peeked_ = false;
        // The full reader has looked at the character after the number, which
        // counts for the position of whatever is reported next.
        peek();
        return value;
    }

    // With the first digit of a number peeked, in text held in memory: takes
    // the run of integers from 0 to 255, each written as the full number
    // reader accepts it, separated by single commas, into `bytes`, and leaves
    // the cursor as that reader would after the run's last integer. Stops
    // before a comma whose next item is anything else, and takes nothing
    // when the peeked number is no such integer. Whether anything was taken.
    bool take_byte_run(std::vector<std::uint8_t>& bytes) {
        if (source_ != nullptr || !has_peeked_ || !is_ascii_digit(peeked_)) {
            return false;
        }
        const char* const start = next_ - 1;
        const char* const run_end = scan_byte_run(start, end_, bytes);
        if (run_end == start) {
            return false;
        }
        column_ += static_cast<std::size_t>(run_end - next_);
        next_ = run_end;
        has_peeked_ = false;
        peek();
        return true;
    }

    // The characters left in the text at hand after the peeked one: an array
    // that starts here holds at most half as many items, plus one.
    std::size_t chars_ahead() const { return static_cast<std::size_t>(end_ - next_); }

    // One more than the commas in the run of digits and commas that follows
    // the peeked character in the text at hand, where each comma comes
    // between digits; a second comma in a row ends the run. A valid array
    // whose peeked item starts such a run holds at least that many items, so
    // the count is a capacity safe to reserve however the text goes on.
    std::size_t count_items_ahead() const {
        std::size_t count = 1;
        std::uint8_t previous = DIGIT;
        for (const char* p = next_; p != end_; ++p) {
            const std::uint8_t kind = RUN_KINDS[static_cast<unsigned char>(*p)];
            // Both kinds are commas only when `kind & previous` is a comma.
            if (kind == NOT_IN_RUN || (kind & previous) == COMMA) {
                break;
            }
            count += kind == COMMA ? 1 : 0;
            previous = kind;
        }
        return count;
    }

    // With nothing peeked: when a comma comes next with a digit right after
    // it, consumes the comma and peeks the digit, as `bump` and
    // `peek_non_space` would; the separator of a long array of numbers.
    bool take_comma_before_digit() {
        if (has_peeked_ || end_ - next_ < 2 || next_[0] != ',' || !is_ascii_digit(next_[1])) {
            return false;
        }
        peeked_ = static_cast<unsigned char>(next_[1]);
        has_peeked_ = true;
        next_ += 2;
        column_ += 2;
        return true;
    }

    // The failure of the read at the current position.
    [[nodiscard]] Failure<ReadError> fail(std::string message) const {
        return Failure{ReadError{std::move(message), line_, column_}};
    }

  private:
    static constexpr std::size_t CHUNK_SIZE = 64 * 1024;

    // Digits and commas alternate at random in a run, so each character's
    // kind comes from a table: the only branch, the run's end, is foreseeable.
    static constexpr std::uint8_t NOT_IN_RUN = 0;
    static constexpr std::uint8_t DIGIT = 1;
    static constexpr std::uint8_t COMMA = 2;
    static constexpr std::array<std::uint8_t, 256> RUN_KINDS = [] {
        std::array<std::uint8_t, 256> kinds{};
        for (char c = '0'; c <= '9'; ++c) {
            kinds[static_cast<unsigned char>(c)] = DIGIT;
        }
        kinds[','] = COMMA;
        return kinds;
    }();

    // Takes the run that starts at `item` (a digit) into `bytes`, gathered a
    // block at a time in a buffer of its own, which nothing else can alias:
    // where the run's last integer ends, `item` when there is none.
    static const char* scan_byte_run(const char* item, const char* end,
                                     std::vector<std::uint8_t>& bytes) {
        std::array<std::uint8_t, 4096> block;
        std::size_t filled = 0;
        const char* run_end = item;
        for (;;) {
            unsigned value = 0;
            const char* after = byte_item_end(item, end, value);
            if (after == nullptr) {
                break;
            }
            block[filled++] = static_cast<std::uint8_t>(value);
            if (filled == block.size()) {
                bytes.insert(bytes.end(), block.begin(), block.end());
                filled = 0;
            }
            run_end = after;
            if (end - after < 2 || after[0] != ',' || !is_ascii_digit(after[1])) {
                break;
            }
            item = after + 1;
        }
        bytes.insert(bytes.end(), block.begin(), block.begin() + filled);
        return run_end;
    }

    // Where the integer from 0 to 255 that starts at `item` (a digit) ends,
    // with its `value`; null when no such integer starts there: more than
    // three digits, a leading zero, a value above 255, or a fraction or an
    // exponent after it.
    static const char* byte_item_end(const char* item, const char* end, unsigned& value) {
        value = static_cast<unsigned>(*item - '0');
        const char* p = item + 1;
        if (p != end && is_ascii_digit(*p)) {
            if (value == 0) {
                return nullptr;
            }
            value = value * 10 + static_cast<unsigned>(*p++ - '0');
            if (p != end && is_ascii_digit(*p)) {
                value = value * 10 + static_cast<unsigned>(*p++ - '0');
                if (value > 255 || (p != end && is_ascii_digit(*p))) {
                    return nullptr;
                }
            }
        }
        if (p != end && (*p == '.' || *p == 'e' || *p == 'E')) {
            return nullptr;
        }
        return p;
    }

    int pull() {
        if (next_ == end_ && !refill()) {
            return END;
        }
        const unsigned char c = *next_++;
        if (c == '\n') {
            ++line_;
            column_ = 0;
        } else {
            ++column_;
        }
        return c;
    }

    bool refill() {
        if (source_ == nullptr) {
            return false;
        }
        if (chunk_.empty()) {
            chunk_.resize(CHUNK_SIZE);
        }
        const std::streamsize got = source_->sgetn(chunk_.data(), CHUNK_SIZE);
        next_ = chunk_.data();
        end_ = next_ + (got > 0 ? got : 0);
        return got > 0;
    }

    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::streambuf* source_ = nullptr;
    std::vector<char> chunk_;
    int peeked_ = END;
    bool has_peeked_ = false;
    std::size_t line_ = 1;
    std::size_t column_ = 0;
};

}  // namespace velmorant::json::detail
