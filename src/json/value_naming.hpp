#pragma once

#include <string>

#include "json/value.hpp"

namespace velmorant::json {

// How a refusal names the JSON value it refused: "null", "boolean `true`",
// "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string name_refused_value(const Value& value);

// A float written as a refusal shows it: plain decimal digits, never an
// exponent, with ".0" added to whole numbers ("9100.0").
std::string float_text(double value);

// A text in double quotes with quotes, backslashes and control characters
// escaped; other characters are kept.
std::string debug_quote(const std::string& text);

}  // namespace velmorant::json
