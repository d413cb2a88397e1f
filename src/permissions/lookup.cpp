/*
 * Decides which grant entries admit a named call, under the guarded authority's lock. Refusals are
 * checked first and end the lookup if one matches the call's origin. Otherwise the name's grant
 * entries are filtered by origin and by their window or web view label patterns, and matching
 * entries are copied out.
 */
#include "permissions/lookup.hpp"

#include <algorithm>

namespace velmorant::permissions {
namespace {

// A local entry matches only a local call. A remote entry matches only a remote call whose address
// was parsed and that its pattern accepts.
bool origin_matches(const EntryOrigin& entry, const CallOrigin& call) {
    if (std::holds_alternative<LocalEntryOrigin>(entry)) {
        return std::holds_alternative<LocalCall>(call);
    }
    const auto* remote = std::get_if<RemoteCall>(&call);
    return remote && remote->address &&
           std::get<RemoteEntryOrigin>(entry).pattern->test(*remote->address);
}

// An empty pattern list matches no label.
bool any_matches(const std::vector<url::LabelPattern>& patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(), [label](const url::LabelPattern& pattern) {
        return pattern.matches(label);
    });
}

}  // namespace

LookupResult lookup_call(const GuardedAuthority& guarded, std::string_view name,
                         std::string_view window_label, std::string_view webview_label,
                         const CallOrigin& origin) {
    std::lock_guard lock(guarded.mutex_);
    const PermissionAuthority& authority = guarded.authority_;
    // The manifest flag is reported whatever the outcome, including a refusal.
    LookupResult result{std::nullopt, authority.app_manifest_declared};

    // A matching refusal wins before any grant is looked at, whatever the labels.
    const auto refused = authority.refusals.find(name);
    if (refused != authority.refusals.end() &&
        std::any_of(
            refused->second.begin(), refused->second.end(),
            [&](const PermissionEntry& entry) { return origin_matches(entry.origin, origin); })) {
        return result;
    }
    const auto granted = authority.grants.find(name);
    if (granted == authority.grants.end()) {
        return result;
    }
    std::vector<PermissionEntry> qualifying;
    for (const PermissionEntry& entry : granted->second) {
        // Either label suffices: a matching web view or window pattern.
        if (origin_matches(entry.origin, origin) &&
            (any_matches(entry.webview_patterns, webview_label) ||
             any_matches(entry.window_patterns, window_label))) {
            qualifying.push_back(entry);
        }
    }
    // An empty match leaves entries unset rather than an empty vector.
    if (!qualifying.empty()) {
        result.entries = std::move(qualifying);
    }
    return result;
}

}  // namespace velmorant::permissions
