/*
 * Makes the per-run invoke key from random bytes and encodes it as Z85 text.
 */
#include "shell/invoke_key.hpp"

#include <array>

#include "platform/fatal_stop.hpp"
#include "platform/random.hpp"

namespace velmorant::shell {

namespace {

constexpr char Z85_ALPHABET[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::string z85_encode(std::span<const std::uint8_t> bytes) {
    // A length not divisible by four stops the program instead of encoding a partial group.
    if (bytes.size() % 4 != 0) {
        VELMORANT_FATAL("Z85 input length must be a multiple of four");
    }
    std::string text;
    // Every four bytes become five characters, so the 16 key bytes give 20.
    text.reserve(bytes.size() / 4 * 5);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Bytes combine big-endian: the bytes 00 00 00 01 give the value 1, which encodes as
        // "00001".
        std::uint32_t value = (std::uint32_t{bytes[i]} << 24) |
                              (std::uint32_t{bytes[i + 1]} << 16) |
                              (std::uint32_t{bytes[i + 2]} << 8) | std::uint32_t{bytes[i + 3]};
        char group[5];
        // Filling from the last position backward puts the most significant base-85 digit first.
        for (int digit = 4; digit >= 0; --digit) {
            group[digit] = Z85_ALPHABET[value % 85];
            value /= 85;
        }
        text.append(group, 5);
    }
    return text;
}

std::string make_invoke_key() {
    std::array<std::uint8_t, INVOKE_KEY_BYTES> bytes{};
    platform::fill_random(bytes);
    return z85_encode(bytes);
}

}  // namespace velmorant::shell
