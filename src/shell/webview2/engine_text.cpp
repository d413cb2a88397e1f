/*
 * Converts the engine's texts and HRESULTs into UTF-8 text for start-up reports and other
 * messages.
 */
#include "shell/webview2/engine_text.hpp"

#include <combaseapi.h>

#include "platform/system_error.hpp"
#include "platform/windows/utf8.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webview2 {

std::string take_text(LPWSTR text) {
    if (text == nullptr) {
        return {};
    }
    std::string utf8 = platform::windows::to_utf8(text);
    // Freed only after conversion, since to_utf8 still reads it.
    CoTaskMemFree(text);
    return utf8;
}

std::string hresult_text(HRESULT result) {
    // For example, 0x80070002 has the Win32 facility, so the text is that of code 2.
    if (HRESULT_FACILITY(result) == FACILITY_WIN32) {
        return platform::system_error_text(HRESULT_CODE(result));
    }
    return platform::system_error_text(static_cast<int>(result));
}

void stop_startup(HRESULT result, SourcePosition where) {
    shell::stop_startup(hresult_text(result), where);
}

}  // namespace velmorant::shell::webview2
