#pragma once

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// Answers one command of the test, {"command": name, ...}, on the control
// thread; the engine's part of it runs on the window's thread.
//   record                          what the shell set so far
//   request {method, uri, headers,  the page's answer to one of its requests
//            body, context}
//   new_window                      whether the shell handled a new-window request
//   navigate {uri}                  a top-level navigation that the page starts
//   window                          the Win32 facts of the shell's window
//   resize {width, height}          the facts after asking for that inner size
//   close                           posts WM_CLOSE to the window
json::Value answer_command(const json::Value& command);

}  // namespace velmorant::testing::stand_in
