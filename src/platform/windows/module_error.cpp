/*
 * Turns a system or module error code into readable UTF-8 text that ends with the code.
 */
#include "platform/windows/module_error.hpp"

#include <string_view>

#include "platform/windows/owned_handle.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::platform::windows {

namespace {

constexpr std::wstring_view TRAILING_WHITE_SPACE = L" \t\r\n\f";

}  // namespace

std::string module_error_text(HMODULE module, DWORD code) {
    DWORD flags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    if (module != nullptr) {
        // Adds the module's own message table to the search.
        flags |= FORMAT_MESSAGE_FROM_HMODULE;
    }
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(flags, module, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    OwnedHandle<wchar_t, LocalFree> owned(buffer);
    // The fallback text still names both the original code and FormatMessageW's own error.
    if (length == 0) {
        DWORD failure = GetLastError();
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(failure) + ")";
    }
    std::wstring_view text(buffer, length);
    // Trims trailing white space, such as the message's closing line break; text that is all white
    // space becomes empty.
    std::size_t end = text.find_last_not_of(TRAILING_WHITE_SPACE);
    text = text.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
    return to_utf8(text) + " (os error " + std::to_string(code) + ")";
}

}  // namespace velmorant::platform::windows
