/*
 * Sets a WinHTTP request's options before it is sent, through OptionSetters so that tests can
 * replace the calls.
 */
#include "platform/windows/request_options.hpp"

#include <algorithm>

#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform::windows {

bool bound_waits(HINTERNET request, HttpsDeadline deadline, DWORD connect_ms,
                 const OptionSetters& setters) {
    // The milliseconds left before the deadline. The same value goes to the resolve, send and
    // receive waits and to the response wait.
    DWORD left = static_cast<DWORD>(time_left(deadline).count());
    const int wait = static_cast<int>(left);
    // Waiting for the response's headers has a time-out of its own.
    return setters.set_timeouts(request, wait, static_cast<int>(std::min(connect_ms, left)), wait,
                                wait) &&
           setters.set_option(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &left, sizeof left);
}

Result<void> prepare_request(HINTERNET request, const std::string& url, HttpsDeadline deadline,
                             DWORD connect_ms, const OptionSetters& setters) {
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    if (!setters.set_option(request, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                            sizeof no_redirects) ||
        !bound_waits(request, deadline, connect_ms, setters)) {
        // The last error comes from whichever setter refused; the || chain stops at the first
        // refusal.
        return fail(failure_text(url, GetLastError()));
    }
    return {};
}

}  // namespace velmorant::platform::windows
