#include "platform/sha256.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>

#include "platform/fatal_stop.hpp"

namespace velmorant::platform {

namespace {

bool succeeded(NTSTATUS status) {
    return status >= 0;
}

// Feeds every byte to the hash; BCryptHashData takes at most 4 GiB a call.
bool hash_all(BCRYPT_HASH_HANDLE hash, std::string_view bytes) {
    while (!bytes.empty()) {
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        if (!succeeded(BCryptHashData(hash, data, chunk, 0))) {
            return false;
        }
        bytes.remove_prefix(chunk);
    }
    return true;
}

bool compute(BCRYPT_ALG_HANDLE algorithm, std::string_view bytes, Sha256Digest& digest) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!succeeded(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
        return false;
    }
    bool done =
        hash_all(hash, bytes) && succeeded(BCryptFinishHash(hash, digest.data(), digest.size(), 0));
    BCryptDestroyHash(hash);
    return done;
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    Sha256Digest digest{};
    bool done =
        succeeded(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
        compute(algorithm, bytes, digest);
    if (algorithm != nullptr) {
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    if (!done) {
        VELMORANT_FATAL("the system's SHA-256 failed");
    }
    return digest;
}

}  // namespace velmorant::platform
