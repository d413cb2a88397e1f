/*
 * Hashes a whole byte string in one call through a fresh Sha256.
 */
#include "platform/sha256.hpp"

namespace velmorant::platform {

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

}  // namespace velmorant::platform
