#include "platform/system_error.hpp"

#include <windows.h>

#include <memory>
#include <string_view>

#include "platform/windows/utf8.hpp"

namespace velmorant::platform {

namespace {

struct LocalFreer {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

constexpr std::wstring_view TRAILING_WHITE_SPACE = L" \t\r\n\f";

}  // namespace

std::string system_error_text(int code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::unique_ptr<wchar_t, LocalFreer> owned(buffer);
    if (length == 0) {
        DWORD failure = GetLastError();
        return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
               std::to_string(failure) + ")";
    }
    std::wstring_view text(buffer, length);
    std::size_t end = text.find_last_not_of(TRAILING_WHITE_SPACE);
    text = text.substr(0, end == std::wstring_view::npos ? 0 : end + 1);
    return windows::to_utf8(text) + " (os error " + std::to_string(code) + ")";
}

std::string last_system_error_text() {
    return system_error_text(static_cast<int>(GetLastError()));
}

}  // namespace velmorant::platform
