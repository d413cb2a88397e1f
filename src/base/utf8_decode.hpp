#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant {

// The code points of UTF-8 text; none when the text is not valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included).
std::optional<std::u32string> decode_utf8(std::string_view text);

}  // namespace velmorant
