#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant::shell {

// The largest body a call may carry. The bytes of a receipt, a large raster
// logo included, take a few MiB as JSON; 64 MiB leaves room for any of them
// and bounds what one call can make the program hold.
inline constexpr std::size_t CALL_BODY_LIMIT = std::size_t{64} << 20;

// "Données de l'appel trop volumineuses : 64 Mio au plus".
std::string body_too_large_text();

// "the call's body cannot be read: {}", with the cause in the engine's words.
std::string body_unreadable_text(std::string_view cause);

// Collects a call's body piece by piece, each read straight into a piece of
// its own, and stops at the first byte above the limit. The engine announces
// no length, so the pieces are joined once, at the end, into a body of the
// exact size: nothing is moved while the body grows.
class BodyIntake {
  public:
    // Where the next read may put its bytes: never past one byte above the
    // limit, so that a body too large is known as soon as it is.
    std::span<std::uint8_t> room();
    // Keeps the first `count` bytes of the room last given; refuses the body
    // once it passes the limit.
    void keep(std::size_t count);
    bool refused() const { return kept_ > CALL_BODY_LIMIT; }

    // The whole body, in one piece.
    std::vector<std::uint8_t> take();

  private:
    static constexpr std::size_t PIECE = std::size_t{1} << 20;

    struct Piece {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Piece> pieces_;
    std::size_t kept_ = 0;
};

}  // namespace velmorant::shell
