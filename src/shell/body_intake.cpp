#include "shell/body_intake.hpp"

#include <algorithm>

namespace velmorant::shell {

std::string body_too_large_text() {
    return "Données de l'appel trop volumineuses : " + std::to_string(CALL_BODY_LIMIT >> 20) +
           " Mio au plus";
}

BodyIntake::BodyIntake(std::optional<std::uint64_t> declared) {
    if (declared && *declared > CALL_BODY_LIMIT) {
        refused_ = true;
    } else if (declared) {
        // One byte more, for the read that finds the end.
        bytes_.reserve(static_cast<std::size_t>(*declared) + 1);
    }
}

std::span<std::uint8_t> BodyIntake::room(std::size_t most) {
    std::size_t count = std::min(most, CALL_BODY_LIMIT + 1 - kept_);
    if (bytes_.capacity() > kept_) {
        // Within the room already taken, which spares moving the body.
        count = std::min(count, bytes_.capacity() - kept_);
    }
    bytes_.resize(kept_ + count);
    return std::span(bytes_).subspan(kept_, count);
}

void BodyIntake::keep(std::size_t count) {
    kept_ += count;
    bytes_.resize(kept_);
    refused_ = kept_ > CALL_BODY_LIMIT;
}

}  // namespace velmorant::shell
