#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.hpp"
#include "permissions/catalogue.hpp"
#include "url/label_pattern.hpp"
#include "url/url_pattern.hpp"

namespace velmorant::permissions {

// An entry for pages of the local origin.
struct LocalEntryOrigin {};

// An entry for pages whose address matches a URL pattern. Copies of an entry
// share the compiled pattern instead of compiling it again.
struct RemoteEntryOrigin {
    std::string text;
    std::shared_ptr<const url::UrlPattern> pattern;
};

using EntryOrigin = std::variant<LocalEntryOrigin, RemoteEntryOrigin>;

// Who may make a call: pages of one origin, in a window or web view whose
// label matches one of the patterns.
struct PermissionEntry {
    EntryOrigin origin;
    std::vector<url::LabelPattern> window_patterns;
    std::vector<url::LabelPattern> webview_patterns;
    std::optional<std::uint64_t> scope;
};

// Call name to its entries, in byte-wise key order.
using PermissionMap = std::map<std::string, std::vector<PermissionEntry>, std::less<>>;

struct ScopeValues {
    std::vector<json::Value> allowed;
    std::vector<json::Value> denied;
};
using ScopeTable = std::map<std::uint64_t, ScopeValues>;

// The one holder of the permission catalogue and the permission table, built
// once at start-up and never changed. No entry names a scope, so both scope
// tables stay empty, as do the refusals.
struct PermissionAuthority {
    PermissionCatalogue catalogue;  // read by nothing once built
    PermissionMap grants;
    PermissionMap refusals;
    ScopeTable command_scopes;
    ScopeTable global_scopes;
    bool app_manifest_declared = false;
};

// The window pattern "main", compiled anew on every call.
url::LabelPattern main_window_pattern();

// "https://" + the application host + "/*", compiled anew on every call.
RemoteEntryOrigin remote_url_pattern(std::string_view app_host);

// The catalogue, then the table: every key of the 92 operations admits local
// pages twice and https pages of the application host once, all in the
// window "main"; the program's commands for the hosted till admit those
// pages once.
PermissionAuthority build_permission_authority(std::string_view app_host);

}  // namespace velmorant::permissions
