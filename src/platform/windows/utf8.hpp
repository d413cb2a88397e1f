#pragma once

#include <string>
#include <string_view>

namespace velmorant::platform::windows {

// UTF-8 of a system text; unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view text);

// The system's form of a UTF-8 text; invalid bytes become U+FFFD.
std::wstring to_wide(std::string_view text);

}  // namespace velmorant::platform::windows
