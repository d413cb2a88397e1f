#pragma once

#include <windows.h>

#include <string>

namespace velmorant::platform::windows {

// The text of error `code` framed as "{text} (os error {code})": from the
// message table of `module` where it has one for the code (winhttp.dll
// holds those of WinHTTP), else from the system's.
std::string module_error_text(HMODULE module, DWORD code);

}  // namespace velmorant::platform::windows
