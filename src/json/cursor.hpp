#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <utility>

#include "json/reader.hpp"

namespace velmorant::json::detail {

// Thrown inside the reader to abandon the parse; `read` returns the error.
struct ReadFailure {
    ReadError error;
};

// One character of look-ahead over a stream buffer. A character counts as
// consumed for the reported position as soon as it has been looked at, so an
// error about an unexpected character points at that character.
class Cursor {
public:
    static constexpr int END = std::char_traits<char>::eof();

    explicit Cursor(std::streambuf* buffer) : buffer_(buffer) {}

    // The next character as an unsigned char value, or END; it stays next.
    int peek() {
        if (!has_peeked_) {
            peeked_ = buffer_ == nullptr ? END : buffer_->sbumpc();
            has_peeked_ = true;
            count(peeked_);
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

    [[noreturn]] void fail(std::string message) const {
        throw ReadFailure{ReadError{std::move(message), line_, column_}};
    }

private:
    void count(int c) {
        if (c == '\n') {
            ++line_;
            column_ = 0;
        } else if (c != END) {
            ++column_;
        }
    }

    std::streambuf* buffer_;
    int peeked_ = END;
    bool has_peeked_ = false;
    std::size_t line_ = 1;
    std::size_t column_ = 0;
};

}  // namespace velmorant::json::detail
