#pragma once

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// Acts as the engine when a page asks for a new window: raises
// NewWindowRequested on the window's thread and tells whether the shell
// handled it ({"raised", "handler_result", "handled"}).
json::Value raise_new_window_request();

}  // namespace velmorant::testing::stand_in
