#pragma once

#include <string_view>

#include "shell/call_body.hpp"

namespace velmorant::testing {

// The body of a call whose arguments are the JSON text `text`, byte for byte,
// so that a test can send what no payload value would write: another key
// order, a duplicate key, text that is not JSON at all.
shell::CallBody json_body(std::string_view text);

}  // namespace velmorant::testing
