/*
 * Computes SHA-256 through OpenSSL's EVP interface. State owns one digest context, which is
 * created and initialised on construction and freed on destruction, and State cannot be copied.
 * Sha256 reaches that context through state_. Call update as many times as needed, then finish;
 * any OpenSSL failure is a fatal stop.
 */
#include "platform/sha256.hpp"

#include <openssl/evp.h>

#include "platform/fatal_stop.hpp"

namespace velmorant::platform {

struct Sha256::State {
    State() : context(EVP_MD_CTX_new()) {
        if (context == nullptr || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
            VELMORANT_FATAL("the system's SHA-256 failed");
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { EVP_MD_CTX_free(context); }

    EVP_MD_CTX* context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    if (EVP_DigestUpdate(state_->context, bytes.data(), bytes.size()) != 1) {
        VELMORANT_FATAL("the system's SHA-256 failed");
    }
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    // The length check holds finish to exactly the digest's size.
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 ||
        length != digest.size()) {
        VELMORANT_FATAL("the system's SHA-256 failed");
    }
    return digest;
}

}  // namespace velmorant::platform
