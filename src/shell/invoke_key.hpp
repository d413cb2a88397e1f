#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmorant::shell {

inline constexpr std::size_t INVOKE_KEY_BYTES = 16;

// Z85 text of `bytes`, whose length must be a multiple of four: each group of
// four bytes, read as a big-endian number, becomes five base-85 digits.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// A new per-run invoke key: 16 random bytes as 20 characters of Z85. It lives
// in memory only.
std::string make_invoke_key();

}  // namespace velmorant::shell
