#pragma once

#include <string>

#include "json/value.hpp"

namespace velmorant::json {

// How a refusal names the JSON value it refused: "null", "boolean `true`",
// "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string name_refused_value(const Value& value);

}  // namespace velmorant::json
