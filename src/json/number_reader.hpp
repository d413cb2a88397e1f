#pragma once

#include <string>

#include "json/cursor.hpp"
#include "json/value.hpp"

namespace velmorant::json::detail {

// Reads a number whose first character ('-' or a digit) has been peeked.
// An integer keeps its exact value when it fits 64 bits and becomes a double
// otherwise; `text` is scratch space kept between calls to spare allocations.
Parsed<Value> read_number(Cursor& cursor, std::string& text);

}  // namespace velmorant::json::detail
