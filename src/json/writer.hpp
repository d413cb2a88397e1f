#pragma once

#include <string>

#include "json/value.hpp"

namespace velmorant::json {

// Compact JSON: no white space, object keys in insertion order, strings with
// the standard escapes (control characters as \u00XX) and each invalid UTF-8
// sequence as U+FFFD (see replace_invalid_utf8).
std::string write(const Value& value);

// A string literal as `write` would produce it, quotes included.
std::string quote(std::string_view text);

}  // namespace velmorant::json
