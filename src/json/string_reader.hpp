#pragma once

#include <string>

#include "json/cursor.hpp"

namespace velmorant::json::detail {

// Reads the rest of a string literal whose opening quote has been consumed,
// decoding escapes and refusing control characters and invalid UTF-8.
Parsed<std::string> read_string(Cursor& cursor);
// The same, keeping nothing of the string and decoding no escape: each is
// checked for its form only, so that a \u escape may name a lone surrogate.
Parsed<void> skip_string(Cursor& cursor);

}  // namespace velmorant::json::detail
