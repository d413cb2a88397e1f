/*
 * Gathers a call body in 1 MiB pieces through BodyIntake and builds the texts for an oversized or
 * unreadable body. Callers alternate room() and keep(), check refused(), and call take() once to
 * join the pieces.
 */
#include "shell/body_intake.hpp"

#include <algorithm>

namespace velmorant::shell {

std::string body_too_large_text() {
    // CALL_BODY_LIMIT >> 20 turns the byte limit into whole MiB: 64 MiB gives 64.
    return "Données de l'appel trop volumineuses : " + std::to_string(CALL_BODY_LIMIT >> 20) +
           " Mio au plus";
}

std::string body_unreadable_text(std::string_view cause) {
    return "the call's body cannot be read: " + std::string(cause);
}

std::span<std::uint8_t> BodyIntake::room() {
    if (pieces_.empty() || pieces_.back().size == PIECE) {
        // Left uninitialised: the read fills what is kept.
        pieces_.push_back({std::unique_ptr<std::uint8_t[]>(new std::uint8_t[PIECE]), 0});
    }
    Piece& last = pieces_.back();
    // The limit + 1 - kept_ cap lets reads reach exactly one byte over the limit: with kept_ at
    // the limit, the room is one byte.
    const std::size_t count = std::min(PIECE - last.size, CALL_BODY_LIMIT + 1 - kept_);
    return {last.bytes.get() + last.size, count};
}

void BodyIntake::keep(std::size_t count) {
    pieces_.back().size += count;
    kept_ += count;
}

std::vector<std::uint8_t> BodyIntake::take() {
    std::vector<std::uint8_t> body;
    body.reserve(kept_);
    for (Piece& piece : pieces_) {
        body.insert(body.end(), piece.bytes.get(), piece.bytes.get() + piece.size);
        piece.bytes.reset();
    }
    pieces_.clear();
    kept_ = 0;
    return body;
}

}  // namespace velmorant::shell
