#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmorant::shell {

// The largest body a call may carry. The bytes of a receipt, a large raster
// logo included, take a few MiB as JSON; 64 MiB leaves room for any of them
// and bounds what one call can make the program hold.
inline constexpr std::size_t CALL_BODY_LIMIT = std::size_t{64} << 20;

// "Données de l'appel trop volumineuses : 64 Mio au plus".
std::string body_too_large_text();

// Collects a call's body piece by piece, read straight into its place, and
// stops at the first byte above the limit.
class BodyIntake {
  public:
    // `declared`: the length that the request announces, if any. Room for it
    // is taken at once, so the body is not moved while it grows; a length
    // above the limit refuses the body before anything is read.
    explicit BodyIntake(std::optional<std::uint64_t> declared);

    bool refused() const { return refused_; }

    // Where the next read may put at most `most` bytes (at least one): never
    // past one byte above the limit, so that a body too large is known as
    // soon as it is.
    std::span<std::uint8_t> room(std::size_t most);
    // Keeps `count` bytes of the room last given, the rest being dropped;
    // refuses the body once it passes the limit.
    void keep(std::size_t count);

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
    std::size_t kept_ = 0;
    bool refused_ = false;
};

}  // namespace velmorant::shell
