/*
 * Builds the permission table. Each granted operation key, and each command granted to the
 * application host, maps to entries that name origins and the window pattern "main".
 */
#include "permissions/authority.hpp"

#include "commands/command_names.hpp"
#include "permissions/grant_keys.hpp"
#include "platform/fatal_stop.hpp"

namespace velmorant::permissions {
namespace {

PermissionEntry local_entry() {
    // Local origin, window "main", no web-view pattern and no scope.
    return {LocalEntryOrigin{}, {main_window_pattern()}, {}, {}};
}

PermissionEntry remote_entry(std::string_view app_host) {
    return {remote_url_pattern(app_host), {main_window_pattern()}, {}, {}};
}

}  // namespace

url::LabelPattern main_window_pattern() {
    auto pattern = url::LabelPattern::compile("main");
    if (!pattern) {
        VELMORANT_FATAL("the window pattern \"main\" does not compile");
    }
    return std::move(*pattern);
}

RemoteEntryOrigin remote_url_pattern(std::string_view app_host) {
    std::string text = "https://" + std::string(app_host) + "/*";
    auto pattern = url::UrlPattern::compile(text);
    if (!pattern) {
        VELMORANT_FATAL("the application host's URL pattern " + text + " does not compile");
    }
    return {std::move(text), std::make_shared<const url::UrlPattern>(std::move(*pattern))};
}

PermissionAuthority build_permission_authority(std::string_view app_host) {
    PermissionAuthority authority;
    authority.catalogue = make_permission_catalogue();
    for (std::string_view key : granted_operation_keys()) {
        std::vector<PermissionEntry> entries;
        entries.reserve(3);
        entries.push_back(local_entry());
        entries.push_back(local_entry());
        entries.push_back(remote_entry(app_host));
        // The hint at the end saves a search when keys arrive in ascending order. A key already
        // present keeps its first entries.
        authority.grants.emplace_hint(authority.grants.end(), key, std::move(entries));
    }
    for (commands::CommandId command : commands_granted_to_app_host()) {
        std::vector<PermissionEntry> entries;
        entries.push_back(remote_entry(app_host));
        // A command whose name is already a key is not inserted, so its earlier entries stay.
        authority.grants.emplace(commands::command_name(command), std::move(entries));
    }
    return authority;
}

}  // namespace velmorant::permissions
