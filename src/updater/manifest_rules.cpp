/*
 * Holds the rules a manifest release must meet before it is offered, and the single address form
 * the download requests.
 */
#include "updater/manifest_rules.hpp"

#include "updater/version.hpp"
#include "url/parser.hpp"

namespace velmorant::updater {

namespace {

constexpr std::string_view HTTPS = "https://";
constexpr std::size_t DIGEST_LENGTH = 64;

bool has_allowed_host(std::string_view url, const UpdateServers& servers) {
    if (!url.starts_with(HTTPS)) {
        return false;
    }
    url.remove_prefix(HTTPS.size());
    return is_allowed_download_host(url.substr(0, url.find('/')), servers);
}

}  // namespace

bool is_allowed_download_host(std::string_view host, const UpdateServers& servers) {
    return host == servers.backend_host || host == servers.app_host;
}

std::optional<std::string> download_address(std::string_view url) {
    auto parsed = url::parse_url(url);
    if (!parsed) {
        return std::nullopt;
    }
    // Dropped so the returned text is exactly what the request sends.
    parsed->fragment.reset();
    return parsed->href();
}

Result<void> is_valid_release(const Release& release, const UpdateServers& servers) {
    // The rules are tested in order and stop at the first that fails; size 0 and size
    // MAX_UPDATE_SIZE + 1 are both refused.
    if (parse_version(release.version) && release.sha256.size() == DIGEST_LENGTH &&
        has_allowed_host(release.url, servers) && download_address(release.url) &&
        release.size >= 1 && release.size <= MAX_UPDATE_SIZE) {
        return {};
    }
    return fail("Manifeste de mise à jour invalide.");
}

}  // namespace velmorant::updater
