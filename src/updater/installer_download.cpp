/*
 * Downloads an installer into one growing string while hashing each chunk as it arrives. The
 * buffer is reserved for the announced size before the request and grows by doubling, never past
 * DOWNLOAD_READ_LIMIT. Reading stops at that limit, so an overlong body yields MAX_UPDATE_SIZE + 1
 * bytes and then fails the size check. Allocation failures and body read errors both become
 * "Téléchargement interrompu" failures.
 */
#include "updater/installer_download.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <streambuf>

#include "platform/large_pages.hpp"
#include "updater/http_agent.hpp"

namespace velmorant::updater {

namespace {

// Gives `buffer` room for `capacity` bytes in memory that is cheap to fill.
void reserve(std::string& buffer, std::size_t capacity) {
    buffer.reserve(capacity);
    // Called again after every growth, since reserve can move the data to new memory.
    platform::prefer_large_pages(buffer.data(), buffer.capacity());
}

// Makes room for `more` bytes past what `buffer` holds, within the limit.
void grow(std::string& buffer, std::size_t more) {
    std::size_t needed = buffer.size() + more;
    if (needed > buffer.capacity()) {
        // Example: holding 1 MiB in 1 MiB of capacity with 64 KiB more, it reserves max(1 MiB + 64
        // KiB, 2 MiB) = 2 MiB, capped at the limit.
        reserve(buffer, std::min<std::size_t>(std::max(needed, 2 * buffer.capacity()),
                                              DOWNLOAD_READ_LIMIT));
    }
}

// Appends the body to `buffer` until it ends or the limit is reached, each
// piece hashed while it is still in the cache.
void read_up_to_limit(std::streambuf& body, std::string& buffer, platform::Sha256& hash) {
    std::array<char, 64 * 1024> chunk;
    while (buffer.size() < DOWNLOAD_READ_LIMIT) {
        std::size_t wanted =
            std::min<std::size_t>(chunk.size(), DOWNLOAD_READ_LIMIT - buffer.size());
        auto got = static_cast<std::size_t>(
            body.sgetn(chunk.data(), static_cast<std::streamsize>(wanted)));
        // Zero bytes ends the loop whether the body ended or broke; read_body asks body_error
        // afterwards to tell which.
        if (got == 0) {
            return;
        }
        grow(buffer, got);
        buffer.append(chunk.data(), got);
        hash.update(std::string_view(chunk.data(), got));
    }
}

Result<DownloadedInstaller> read_body(platform::HttpsResponse& response, std::string buffer) {
    platform::Sha256 hash;
    try {
        read_up_to_limit(response.body(), buffer, hash);
    } catch (const std::bad_alloc& error) {
        return fail(std::string("Téléchargement interrompu : ") + error.what());
    }
    // Checked after reading, since a read failure stops the loop just like a normal end.
    if (auto error = response.body_error()) {
        return fail("Téléchargement interrompu : " + error->text);
    }
    return DownloadedInstaller{std::move(buffer), hash.finish()};
}

}  // namespace

Result<DownloadedInstaller> download_installer(
    const Release& release, const std::optional<std::filesystem::path>& trusted_certificate_file) {
    const std::optional<std::string> address = download_address(release.url);
    if (!address) {
        return fail("Téléchargement impossible : " + release.url + ": not a valid address");
    }
    std::string buffer;
    // Reserved before the client exists, so memory for the announced size is held before any
    // request is made.
    reserve(buffer, release.size);
    return build_http_agent(trusted_certificate_file).and_then([&](platform::HttpsClient client) {
        return client.get(*address, {})
            .transform_error(
                [](std::string error) { return "Téléchargement impossible : " + error; })
            .and_then([&](platform::HttpsResponse response) {
                return read_body(response, std::move(buffer));
            });
    });
}

}  // namespace velmorant::updater
