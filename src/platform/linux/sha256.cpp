#include "platform/sha256.hpp"

#include <openssl/evp.h>

#include "platform/fatal_stop.hpp"

namespace velmorant::platform {

Sha256Digest sha256(std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length != digest.size()) {
        VELMORANT_FATAL("the system's SHA-256 failed");
    }
    return digest;
}

}  // namespace velmorant::platform
