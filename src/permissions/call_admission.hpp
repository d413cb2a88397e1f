#pragma once

#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "permissions/authority.hpp"
#include "permissions/lookup.hpp"
#include "shell/call_gate.hpp"
#include "shell/local_origin.hpp"

namespace velmorant::permissions {

using shell::IncomingCall;

// "Command {} not allowed by ACL", with the call's name in the braces.
std::string acl_refusal(std::string_view name);

// The line on the standard error stream for a dropped call. It names neither
// key: the run's key is a secret that a log must not hold.
inline constexpr std::string_view DROPPED_CALL_LINE =
    "velmorant: bridge call dropped: wrong invoke key";

namespace admission {

// No answer for the page: the shell finishes the request with the
// bridge's dropped answer at once.
struct Dropped {};
// Answered with this failure text before any handler sees the name.
struct Refused {
    std::string text;
};
// Handed to the command registry, with the entries that admitted it; the
// calls of the shell's local origin skip the table.
struct ToRegistry {
    std::vector<PermissionEntry> entries;
    bool local_page = false;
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
// `diagnostics` that names neither key; the calls of pages on the shell's
// `local` origin by names without "plugin:" go to the command registry; any
// other call without a matching entry is refused, except the channel fetch;
// the rest go on with their entries.
AdmissionOutcome admit_call(const GuardedAuthority& authority, std::string_view run_key,
                            const shell::LocalOrigin& local, const IncomingCall& call,
                            std::ostream& diagnostics = std::cerr);

}  // namespace velmorant::permissions
