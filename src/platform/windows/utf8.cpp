/*
 * Converts between UTF-16 and UTF-8 with the system's converters, each in two passes: the first
 * asks for the size, and the second fills a string of exactly that size.
 */
#include "platform/windows/utf8.hpp"

#include <windows.h>

namespace velmorant::platform::windows {

std::string to_utf8(std::wstring_view text) {
    // An empty input returns at once, since the converters treat a length of 0 as a failure.
    if (text.empty()) {
        return {};
    }
    int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::wstring to_wide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    int length = static_cast<int>(text.size());
    int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

}  // namespace velmorant::platform::windows
