/*
 * Decides whether a bridge call goes on and where. admit_call checks the invoke key, classifies
 * the page address as local or remote with call_origin, looks the name up in the guarded
 * authority, then picks one of four outcomes. Names starting with "plugin:" are split by to_group
 * for the shell's own groups.
 */
#include "permissions/call_admission.hpp"
#include "url/parser.hpp"

#include "permissions/builtin_operations.hpp"
#include "permissions/page_origin.hpp"

namespace velmorant::permissions {
namespace {

constexpr std::string_view PLUGIN_PREFIX = "plugin:";

// Whole texts, compared without stopping at the first difference, so that
// the time taken tells nothing about the run's key.
bool same_key(std::string_view run_key, std::string_view received) {
    // Differing lengths return at once. Texts of equal length go through the full loop, where any
    // differing byte leaves a bit set in difference.
    if (run_key.size() != received.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < run_key.size(); ++i) {
        difference |= static_cast<unsigned char>(run_key[i] ^ received[i]);
    }
    return difference == 0;
}

CallOrigin call_origin(std::string_view page_address, const shell::LocalOrigin& local) {
    url::ParsedUrl parsed = url::parse_url(page_address);
    url::Url* address = parsed ? &*parsed : nullptr;
    if (address && is_local_origin(*address, local)) {
        return LocalCall{};
    }
    // An address that does not parse counts as remote and is carried as nullopt.
    return RemoteCall{address ? std::optional(std::move(*address)) : std::nullopt};
}

// "plugin:window|title" goes to the group "window" as "title"; the operation
// ends at a further "|", and is empty when the name holds none.
admission::ToGroup to_group(std::string_view name, std::vector<PermissionEntry> entries) {
    // Callers pass only names that begin with "plugin:". Example: "plugin:window|title|x" gives
    // the group "window" and the operation "title", while "plugin:window" gives an empty
    // operation.
    const std::string_view rest = name.substr(PLUGIN_PREFIX.size());
    const std::size_t bar = rest.find('|');
    const std::string_view group = rest.substr(0, bar);
    const std::string_view operation =
        bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    return {std::string(group), std::string(operation.substr(0, operation.find('|'))),
            std::move(entries)};
}

}  // namespace

std::string acl_refusal(std::string_view name) {
    return "Command " + std::string(name) + " not allowed by ACL";
}

AdmissionOutcome admit_call(const GuardedAuthority& authority, std::string_view run_key,
                            const shell::LocalOrigin& local, const IncomingCall& call,
                            std::ostream& diagnostics) {
    // The key is checked before the address is parsed or the table consulted, so a dropped call
    // reaches neither.
    if (!same_key(run_key, call.invoke_key)) {
        diagnostics << DROPPED_CALL_LINE << '\n';
        return admission::Dropped{};
    }
    const CallOrigin origin = call_origin(call.page_address, local);
    LookupResult found =
        lookup_call(authority, call.name, call.window_label, call.webview_label, origin);
    const bool plugin = call.name.starts_with(PLUGIN_PREFIX);
    // Until an application manifest is declared, local pages reach the registry even without an
    // entry.
    if (!plugin && std::holds_alternative<LocalCall>(origin) && !found.app_manifest_declared) {
        return admission::ToRegistry{
            std::move(found.entries).value_or(std::vector<PermissionEntry>{}), true};
    }
    // The channel fetch passes with no entries and goes on to its group with an empty list.
    if (!found.entries && call.name != CHANNEL_FETCH_KEY) {
        return admission::Refused{acl_refusal(call.name)};
    }
    std::vector<PermissionEntry> entries =
        std::move(found.entries).value_or(std::vector<PermissionEntry>{});
    if (plugin) {
        return to_group(call.name, std::move(entries));
    }
    return admission::ToRegistry{std::move(entries), std::holds_alternative<LocalCall>(origin)};
}

}  // namespace velmorant::permissions
