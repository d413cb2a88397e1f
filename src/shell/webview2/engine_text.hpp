#pragma once

#include <windows.h>

#include <string>

#include "base/source_position.hpp"

namespace velmorant::shell::webview2 {

// UTF-8 of a text that the engine handed over, which is then freed
// (CoTaskMemFree, as the engine's out parameters want); null is "".
std::string take_text(LPWSTR text);

// The system's text of `result`: of its Win32 error code when it carries
// one, else of the HRESULT itself.
std::string hresult_text(HRESULT result);

// Ends the process when the window or its web view cannot be made, with the
// text of `result` as the start-up failure's cause (shell::stop_startup); the
// report names the caller's position.
[[noreturn]] void stop_startup(HRESULT result, SourcePosition where = SourcePosition::current());

}  // namespace velmorant::shell::webview2
