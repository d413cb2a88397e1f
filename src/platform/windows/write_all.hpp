#pragma once

#include <windows.h>

#include <string_view>

namespace velmorant::platform::windows {

// Writes the whole contents to the open `file`: 0, or the error.
DWORD write_all(HANDLE file, std::string_view contents);

}  // namespace velmorant::platform::windows
