/*
 * Computes SHA-256 through the system's bcrypt provider. Each Sha256 owns one algorithm provider
 * and one hash object in State, which are opened on construction and closed on destruction. update
 * may be called any number of times before finish, and any bcrypt failure ends the process.
 */
#include "platform/sha256.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>

#include "platform/fatal_stop.hpp"

namespace velmorant::platform {

namespace {

void check(NTSTATUS status) {
    // A negative NTSTATUS is an error; zero and positive values are success or information.
    if (status < 0) {
        VELMORANT_FATAL("the system's SHA-256 failed");
    }
}

}  // namespace

struct Sha256::State {
    State() {
        check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
        // The hash object is made from the provider, so it must be opened second.
        check(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0));
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        // Released in reverse order of opening: the hash object first, then its provider.
        BCryptDestroyHash(hash);
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }

    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

// BCryptHashData takes at most 4 GiB a call.
void Sha256::update(std::string_view bytes) {
    while (!bytes.empty()) {
        // Feeds the input in chunks of at most MAXDWORD bytes, the most one call accepts, until
        // nothing remains.
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        // BCryptHashData takes a non-const pointer, hence the const_cast.
        auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
        check(BCryptHashData(state_->hash, data, chunk, 0));
        bytes.remove_prefix(chunk);
    }
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    // Writes the 32-byte digest into the array, whose size is passed as the output length.
    check(BCryptFinishHash(state_->hash, digest.data(), digest.size(), 0));
    return digest;
}

}  // namespace velmorant::platform
