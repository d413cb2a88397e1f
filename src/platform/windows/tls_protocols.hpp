#pragma once

#include <windows.h>
#include <winhttp.h>

#include "base/result.hpp"
#include "platform/windows/option_setters.hpp"

namespace velmorant::platform::windows {

using BuildNumberFunction = DWORD (*)();

// The system's build number as RtlGetVersion tells it, which, unlike
// GetVersionExW, does not depend on the program's manifest; 0 if unknown.
DWORD system_build_number();

// The protocols that WinHTTP is offered on system build `build`: TLS 1.2 and
// 1.3 from Windows Server 2022 (build 20348) and Windows 11 (22000) on, TLS
// 1.2 alone before. Windows 10 takes TLS 1.3 in the option, but its support
// is unfinished: where it has been switched on, every handshake fails
// (ERROR_WINHTTP_SECURE_FAILURE), so there it is never offered.
DWORD modern_tls_protocols(DWORD build);

// Allows this system's modern TLS protocols on a WinHTTP session, nothing
// older. Fails with the system's text when WinHTTP refuses them.
// `set_option` and `build_number` are the system's but in tests.
Result<void> allow_modern_tls(HINTERNET session, SetOptionFunction set_option = WinHttpSetOption,
                              BuildNumberFunction build_number = system_build_number);

}  // namespace velmorant::platform::windows
