#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmorant::permissions {

struct PermissionSetDefinition {
    std::string identifier;
    std::string description;
    // Local permission identifiers, or qualified "group key:set identifier".
    std::vector<std::string> members;
};

// One permission: it allows or denies exactly one operation. The optional
// parts a permission may carry (description, scope values, platforms,
// version) are never present in this program and are not modelled.
struct PermissionDefinition {
    std::string identifier;
    std::vector<std::string> allowed_operations;
    std::vector<std::string> denied_operations;
};

// The permissions of one operation group ("core:window"), or of the group
// "core" that holds none. No group has further sets or a scope schema.
struct PermissionGroup {
    std::optional<PermissionSetDefinition> default_set;
    std::map<std::string, PermissionDefinition, std::less<>> permissions;
};

// Group key to group, in byte-wise key order.
using PermissionCatalogue = std::map<std::string, PermissionGroup, std::less<>>;

// The catalogue, built from the compiled-in operation lists alone.
PermissionCatalogue make_permission_catalogue();

}  // namespace velmorant::permissions
