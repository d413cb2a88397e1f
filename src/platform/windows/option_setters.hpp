#pragma once

#include <windows.h>
#include <winhttp.h>

namespace velmorant::platform::windows {

using SetOptionFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, DWORD);
using SetTimeoutsFunction = BOOL(WINAPI*)(HINTERNET, int, int, int, int);

// The WinHTTP calls that set a handle's options: WinHTTP's own but in tests.
struct OptionSetters {
    SetOptionFunction set_option = WinHttpSetOption;
    SetTimeoutsFunction set_timeouts = WinHttpSetTimeouts;
};

}  // namespace velmorant::platform::windows
