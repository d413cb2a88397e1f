#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "json/value.hpp"

namespace velmorant::json {

// Deepest nesting of arrays and objects the reader accepts; deeper input is
// refused instead of exhausting the stack.
inline constexpr std::size_t MAX_DEPTH = 128;

struct ReadOptions {
    bool reject_duplicate_keys = false;
};

// Where reading stopped: 1-based line, and the column of the last character
// consumed on that line (0 before the first one).
struct ReadError {
    std::string message;  // e.g. "trailing comma"
    std::size_t line = 0;
    std::size_t column = 0;

    // "{message} at line {line} column {column}"
    std::string to_string() const;
};

// Reads exactly one JSON value followed only by white space.
Result<Value, ReadError> read(std::istream& in, const ReadOptions& options = {});
Result<Value, ReadError> read(std::string_view text, const ReadOptions& options = {});

}  // namespace velmorant::json
