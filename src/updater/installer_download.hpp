#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "platform/sha256.hpp"
#include "updater/manifest_rules.hpp"
#include "updater/release.hpp"

namespace velmorant::updater {

// Reading a download stops, as if its body had ended, once this many bytes
// have arrived: one more than the largest size a release may announce, so
// that a longer body is seen to be too long without being read whole.
inline constexpr std::uint64_t DOWNLOAD_READ_LIMIT = MAX_UPDATE_SIZE + 1;

// An installer as read: its bytes, and their SHA-256 taken as they arrived.
struct DownloadedInstaller {
    std::string bytes;
    platform::Sha256Digest sha256;
};

// The body at the release's download address, read with a client of
// build_http_agent into memory that is reserved for the announced size
// before anything is asked, and its digest (`trusted_certificate_file` is for
// test builds only). Fails with the client's set-up failure alone,
// "Téléchargement impossible : {}" when the address does not parse or the
// request fails, or "Téléchargement interrompu : {}" when reading the body
// does.
// The client and its connection are gone when this returns.
Result<DownloadedInstaller> download_installer(
    const Release& release, const std::optional<std::filesystem::path>& trusted_certificate_file);

}  // namespace velmorant::updater
