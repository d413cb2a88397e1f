#pragma once

#include <windows.h>
#include <winhttp.h>

#include <string>

#include "base/result.hpp"
#include "platform/https_transfer.hpp"
#include "platform/windows/option_setters.hpp"

namespace velmorant::platform::windows {

// Bounds every wait of `request` by what is left before `deadline`, name
// resolution included (a time-out of 0 would mean none), and connecting by
// `connect_ms` too. False, with the thread's last error set, when WinHTTP
// refuses a bound.
bool bound_waits(HINTERNET request, HttpsDeadline deadline, DWORD connect_ms,
                 const OptionSetters& setters = {});

// Readies `request` for `url` before it is sent: WinHTTP follows no
// redirect, since the client follows them by its own rule, and its waits are
// bounded as bound_waits does. Fails with failure_text when WinHTTP refuses
// either, so that the request is never sent without them.
Result<void> prepare_request(HINTERNET request, const std::string& url, HttpsDeadline deadline,
                             DWORD connect_ms, const OptionSetters& setters = {});

}  // namespace velmorant::platform::windows
