#pragma once

#include <string>
#include <string_view>

namespace velmorant::shell {

// "Command {} not allowed by ACL", with the call's name in the braces.
std::string acl_refusal(std::string_view name);

// The line on the standard error stream for a dropped call. It names neither
// key: the run's key is a secret that a log must not hold.
inline constexpr std::string_view DROPPED_CALL_LINE =
    "velmorant: bridge call dropped: wrong invoke key";

}  // namespace velmorant::shell
