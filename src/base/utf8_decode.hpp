#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant {

// The code points of UTF-8 text; none when the text is not valid UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included).
std::optional<std::u32string> decode_utf8(std::string_view text);

// `text` with each invalid sequence replaced by U+FFFD and the rest kept
// byte for byte. A sequence is each maximal subpart, as the Unicode
// Standard recommends and web browsers decode: a lead byte with the
// continuation bytes that could still complete it; a byte that cannot
// start a character is a sequence of its own.
std::string replace_invalid_utf8(std::string_view text);

}  // namespace velmorant
