#pragma once

#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "permission_authority.hpp"
#include "permission_lookup.hpp"

namespace velmorant {

// One call as the bridge receives it. The page address is what the engine
// reports of the calling page (its address, or the request's Origin header),
// never a value that the page's script sends.
struct IncomingCall {
    std::string_view name;
    std::string_view invoke_key;
    std::string_view page_address;
    std::string_view window_label;
    std::string_view webview_label;
};

namespace admission {

// No answer at all.
struct Dropped {};
// Answered with this failure text before any handler sees the name.
struct Refused {
    std::string text;
};
// Handed to the command registry, with the entries that admitted it.
struct ToRegistry {
    std::vector<PermissionEntry> entries;
};
// Handed to one of the shell's built-in groups as one of its operations.
struct ToGroup {
    std::string group;
    std::string operation;
    std::vector<PermissionEntry> entries;
};

}  // namespace admission

using AdmissionOutcome =
    std::variant<admission::Dropped, admission::Refused, admission::ToRegistry, admission::ToGroup>;

// Decides one call: a wrong invoke key drops it with one line on
// `diagnostics` that names neither key; the start page's calls of names
// without "plugin:" go to the command registry; any other call without a
// matching entry is refused, except the channel fetch; the rest go on with
// their entries.
AdmissionOutcome admit_call(const GuardedAuthority& authority, std::string_view run_key,
                            const IncomingCall& call, std::ostream& diagnostics = std::cerr);

}  // namespace velmorant
