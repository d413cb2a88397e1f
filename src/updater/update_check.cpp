/*
 * Checks the manifest for a newer release and records it as the pending update. check_for_update
 * fetches the manifest with a fresh client, validates the record against the server rules, then
 * compares its version with the running one. Only that last step touches PendingUpdate, under its
 * lock, storing the release or clearing it. Network, read and validation failures return earlier
 * and leave the pending update unchanged.
 */
#include "updater/update_check.hpp"

#include <istream>
#include <mutex>
#include <utility>

#include "platform/system_clock.hpp"
#include "updater/http_agent.hpp"
#include "updater/manifest_rules.hpp"
#include "updater/release_reader.hpp"
#include "updater/version.hpp"

namespace velmorant::updater {

namespace {

const std::string UNREACHABLE = "Manifeste de mise à jour injoignable : ";
const std::string UNREADABLE = "Manifeste de mise à jour illisible : ";

Result<platform::HttpsClient> make_client(const UpdateServers& servers) {
    // Explicit client settings replace the updater's defaults entirely, certificate file included.
    if (servers.client_settings) {
        return platform::HttpsClient::create(*servers.client_settings);
    }
    return build_http_agent(servers.trusted_certificate_file);
}

// Requests the manifest and reads it as it arrives.
Result<Release> read_manifest(platform::HttpsClient& client, const std::string& url) {
    // The no-cache header, with the time query that fetch_release adds, asks caches on the way for
    // a fresh copy.
    auto response = client.get(url, {{"Cache-Control", "no-cache"}});
    if (!response) {
        return fail(UNREACHABLE + response.error());
    }
    std::istream body(&response->body());
    auto release = read_release(body);
    // The body error is checked before the parse result, since a broken transfer also makes the
    // JSON fail; a timeout's text is shown without the JSON prefix.
    if (const auto error = response->body_error()) {
        return fail(UNREADABLE + (error->timed_out ? "" : "Failed to read JSON: ") + error->text);
    }
    if (!release) {
        return fail(UNREADABLE + "Failed to read JSON: " + release.error().to_string());
    }
    return std::move(*release);
}

// The manifest's release; the connection is gone once this returns.
Result<Release> fetch_release(const UpdateServers& servers) {
    const std::string url =
        manifest_url(servers) + "?t=" + std::to_string(platform::unix_seconds_now());
    return make_client(servers).and_then(
        [&](platform::HttpsClient client) { return read_manifest(client, url); });
}

bool is_mandatory(const Release& release, VersionTriple running) {
    if (!release.min_version) {
        return false;
    }
    const auto minimum = parse_version(*release.min_version);
    // A minimum version that does not parse leaves the update optional.
    return minimum && running < *minimum;
}

// The update that `release` offers over the running version, kept as the
// pending one; or none, and none pending.
std::optional<AvailableUpdate> record_offer(PendingUpdate& pending, Release release) {
    // RUNNING_VERSION is dereferenced unchecked, and the release's version has already passed
    // is_valid_release.
    const VersionTriple running = *parse_version(RUNNING_VERSION);
    // An equal or older release clears any earlier pending one, so a stale offer cannot be
    // installed.
    if (*parse_version(release.version) <= running) {
        std::lock_guard lock(pending.mutex);
        pending.release.reset();
        return std::nullopt;
    }
    // Built from the release before it is moved into the pending state.
    AvailableUpdate update{release.version, release.notes, is_mandatory(release, running)};
    std::lock_guard lock(pending.mutex);
    pending.release = std::move(release);
    return update;
}

}  // namespace

json::Value AvailableUpdate::to_json() const {
    // A missing note becomes JSON null.
    return json::Object{{"version", version},
                        {"notes", notes ? json::Value(*notes) : json::Value()},
                        {"mandatory", mandatory}};
}

std::string manifest_url(const UpdateServers& servers) {
    // The manifest always comes from the application host, never the backend host.
    return "https://" + servers.app_host + "/releases/windows.json";
}

Result<std::optional<AvailableUpdate>> check_for_update(PendingUpdate& pending,
                                                        const UpdateServers& servers) {
    return fetch_release(servers).and_then([&](Release release) {
        // An invalid record fails here, before record_offer, so the pending update stays as it
        // was.
        return is_valid_release(release, servers).transform([&] {
            return record_offer(pending, std::move(release));
        });
    });
}

}  // namespace velmorant::updater
