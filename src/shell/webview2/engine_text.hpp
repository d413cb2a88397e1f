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

// Ends the process when the window or its web view cannot be made:
// "erreur au lancement de Velmorant: " and the cause, or the text of
// `result`.
// The report names the caller's position.
[[noreturn]] void stop_startup(const std::string& cause,
                               SourcePosition where = SourcePosition::current());
[[noreturn]] void stop_startup(HRESULT result, SourcePosition where = SourcePosition::current());

}  // namespace velmorant::shell::webview2
