#pragma once

#include <string>

namespace velmorant::platform {

// The system's text for an error code, framed as "{text} (os error {code})".
std::string system_error_text(int code);

// The same for the calling thread's last error (errno on Linux, GetLastError
// on Windows).
std::string last_system_error_text();

}  // namespace velmorant::platform
