/*
 * Builds the refusal text for a call that the access rules reject.
 */
#include "shell/bridge_admission.hpp"

namespace velmorant::shell {

std::string acl_refusal(std::string_view name) {
    return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace velmorant::shell
