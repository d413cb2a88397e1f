#pragma once

#include <array>
#include <string_view>

namespace velmorant::platform {

using Sha256Digest = std::array<unsigned char, 32>;

// The SHA-256 (FIPS 180-4) of `bytes`, computed in one pass.
Sha256Digest sha256(std::string_view bytes);

}  // namespace velmorant::platform
