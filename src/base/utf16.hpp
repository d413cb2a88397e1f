#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant {

// UTF-8 of UTF-16 text, read up to its first NUL unit or its end. A high
// surrogate followed by a low one gives one code point; every other
// surrogate unit gives U+FFFD, and a unit after a lone high surrogate is
// then read on its own. Text that is not empty never decodes to nothing.
std::string decode_utf16_lossy(std::u16string_view text);

// The UTF-16 units of UTF-8 text; none when the text is not valid UTF-8.
std::optional<std::u16string> encode_utf16(std::string_view utf8);

}  // namespace velmorant
