#pragma once

#include <array>
#include <memory>
#include <string_view>

namespace velmorant::platform {

using Sha256Digest = std::array<unsigned char, 32>;

// A SHA-256 (FIPS 180-4) taken over bytes that come in pieces: the digest
// of all the pieces in order, the same as sha256 of them joined.
class Sha256 {
  public:
    Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();

    void update(std::string_view bytes);
    // The digest of every piece given; the hash takes no more pieces after.
    Sha256Digest finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The SHA-256 of `bytes`, computed in one pass.
Sha256Digest sha256(std::string_view bytes);

}  // namespace velmorant::platform
