/*
 * Turns system error codes into text through module_error_text with no module; the second function
 * does so for the calling thread's last error.
 */
#include "platform/system_error.hpp"

#include <windows.h>

#include "platform/windows/module_error.hpp"

namespace velmorant::platform {

std::string system_error_text(int code) {
    return windows::module_error_text(nullptr, static_cast<DWORD>(code));
}

std::string last_system_error_text() {
    return system_error_text(static_cast<int>(GetLastError()));
}

}  // namespace velmorant::platform
