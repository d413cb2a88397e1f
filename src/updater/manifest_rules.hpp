#pragma once

#include <string_view>

#include "base/result.hpp"
#include "updater/release.hpp"
#include "updater/update_servers.hpp"

namespace velmorant::updater {

// Largest installer that a manifest may announce: 200 MiB.
inline constexpr std::uint64_t MAX_UPDATE_SIZE = 209'715'200;

// True when `host` is byte for byte one of the two hosts that an installer
// may come from: the backend's project host, then the application host.
bool is_allowed_download_host(std::string_view host, const UpdateServers& servers);

// Succeeds when the record may be offered: a version that parses, a digest
// of 64 bytes, an https address on an allowed host (nothing between the host
// and the first "/" but the host itself), and a size from 1 to
// MAX_UPDATE_SIZE. Nothing is trimmed or normalised first. Fails with
// "Manifeste de mise à jour invalide."
Result<void> is_valid_release(const Release& release, const UpdateServers& servers);

}  // namespace velmorant::updater
