#pragma once

#include <optional>
#include <string>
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

// The address that an installer is requested at: `url` as the URL parser
// serializes it (a space in the path written %20, as browsers send it),
// without the fragment, which no request carries; none when `url` does not
// parse. So what the check offers is what the download fetches.
std::optional<std::string> download_address(std::string_view url);

// Succeeds when the record may be offered: a version that parses, a digest
// of 64 bytes, an https address on an allowed host (nothing between the host
// and the first "/" but the host itself) that has a download address, and a
// size from 1 to MAX_UPDATE_SIZE. Nothing is trimmed or normalised before
// these rules. Fails with "Manifeste de mise à jour invalide."
Result<void> is_valid_release(const Release& release, const UpdateServers& servers);

}  // namespace velmorant::updater
