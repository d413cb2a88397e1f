#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmorant::shell {

enum class Admission {
    Drop,    // no answer ever
    Refuse,  // answered with the refusal text, before any handler sees the call
    Handle,  // handed to the program's invoke handler
};

// Decides a bridge call from what the engine reports about its request and
// before anything else is done with it. The key must be the run's own; until
// a permission table exists, only pages of the local origin are admitted,
// and "plugin:" operations from none. `origin` is the request's Origin header
// as the engine set it, never a value from page script.
Admission admit_call(std::string_view run_key, std::optional<std::string_view> received_key,
                     std::optional<std::string_view> origin, std::string_view name);

// "Command {} not allowed by ACL", with the call's name in the braces.
std::string acl_refusal(std::string_view name);

// The line on the standard error stream for a dropped call. It names neither
// key: the run's key is a secret that a log must not hold.
inline constexpr std::string_view DROPPED_CALL_LINE =
    "velmorant: bridge call dropped: wrong invoke key";

}  // namespace velmorant::shell
