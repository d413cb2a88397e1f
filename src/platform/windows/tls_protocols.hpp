#pragma once

#include <windows.h>
#include <winhttp.h>

#include "base/result.hpp"
#include "platform/windows/request_options.hpp"

namespace velmorant::platform::windows {

// Allows TLS 1.2 and 1.3 on a WinHTTP session, nothing older. WinHTTP
// without TLS 1.3 (Windows 10, Server 2019) refuses that pair, so a refusal
// is followed by TLS 1.2 alone. Fails with the system's text when that is
// refused too. `set_option` is WinHttpSetOption but in tests.
Result<void> allow_modern_tls(HINTERNET session, SetOptionFunction set_option = WinHttpSetOption);

}  // namespace velmorant::platform::windows
