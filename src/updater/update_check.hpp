#pragma once

#include <optional>
#include <string>

#include "base/result.hpp"
#include "base/version.hpp"
#include "json/value.hpp"
#include "updater/pending_update.hpp"
#include "updater/update_servers.hpp"

namespace velmorant::updater {

// The program's own version, compared with the manifest's.
inline constexpr std::string_view RUNNING_VERSION = VERSION_TEXT;

// What the page is told of a newer release.
struct AvailableUpdate {
    std::string version;
    std::optional<std::string> notes;
    bool mandatory = false;

    // {"version":…,"notes":…|null,"mandatory":…}
    json::Value to_json() const;
};

// The address of the release manifest on the application host.
std::string manifest_url(const UpdateServers& servers);

// Fetches and checks the release manifest. A newer valid release is stored
// in `pending` and offered; otherwise `pending` is emptied and nothing is
// offered. A failure leaves `pending` as it was and names the cause.
Result<std::optional<AvailableUpdate>> check_for_update(PendingUpdate& pending,
                                                        const UpdateServers& servers);

}  // namespace velmorant::updater
