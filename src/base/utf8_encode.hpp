#pragma once

#include <string>

namespace velmorant {

// Appends the UTF-8 form of `code_point` (a Unicode scalar value) to `out`.
void append_utf8(char32_t code_point, std::string& out);

}  // namespace velmorant
