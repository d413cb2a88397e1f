#pragma once

#include <string>
#include <string_view>

namespace velmorant::printing {

// The default full lowercase form of `text` (Unicode toLowercase): every code
// point by its lowercase mapping, several code points where the mapping has
// them (U+0130 gives U+0069 U+0307), capital sigma as final sigma where the
// Final_Sigma condition holds, no language tailoring. Code points without
// case stay as they are.
std::u32string full_lowercase(std::u32string_view text);

}  // namespace velmorant::printing
