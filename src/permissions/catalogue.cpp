/*
 * Builds the permission catalogue from the compiled-in operation groups: a "core" group that holds
 * only a default set, and one "core:" group per operation group that has an allow- and a deny-
 * permission for each operation. `texts` copies views into owned strings, `permission_identifier`
 * forms each identifier, and `make_operation_group` fills each group's ordered map.
 */
#include "permissions/catalogue.hpp"

#include <span>
#include <string_view>

#include "permissions/groups.hpp"

namespace velmorant::permissions {
namespace {

// Copies each view into an owned string, keeping input order; the reserve means the vector never
// regrows.
std::vector<std::string> texts(std::span<const std::string_view> items) {
    std::vector<std::string> out;
    out.reserve(items.size());
    for (std::string_view item : items) {
        out.emplace_back(item);
    }
    return out;
}

PermissionSetDefinition default_set(std::span<const std::string_view> members) {
    // The set's identifier is "default" and its description is empty.
    return {"default", {}, texts(members)};
}

// "allow-" or "deny-" and the operation name with "-" for every "_".
std::string permission_identifier(std::string_view prefix, std::string_view operation) {
    std::string identifier;
    identifier.reserve(prefix.size() + operation.size());
    identifier += prefix;
    for (char c : operation) {
        // For example, prefix "allow-" and operation "set_title" give "allow-set-title".
        identifier += c == '_' ? '-' : c;
    }
    return identifier;
}

// Every allow- identifier sorts before every deny- one, and mapping "_" to
// "-" keeps the operations' order, so each insert lands at the end.
PermissionGroup make_operation_group(const OperationGroupData& data) {
    PermissionGroup group{default_set(data.default_members), {}};
    // Every operation's allow- permission is built before any deny- one, which is what keeps the
    // end hint right.
    for (const bool allow : {true, false}) {
        for (std::string_view operation : data.operations) {
            PermissionDefinition permission{
                permission_identifier(allow ? "allow-" : "deny-", operation), {}, {}};
            (allow ? permission.allowed_operations : permission.denied_operations)
                .emplace_back(operation);
            // The key is copied before the permission is moved into the call, since argument order
            // is unspecified and the identifier could already be moved out when the key is read.
            std::string key = permission.identifier;
            group.permissions.emplace_hint(group.permissions.end(), std::move(key),
                                           std::move(permission));
        }
    }
    return group;
}

}  // namespace

PermissionCatalogue make_permission_catalogue() {
    PermissionCatalogue catalogue;
    catalogue.emplace("core", PermissionGroup{default_set(core_default_members()), {}});
    for (const OperationGroupData& data : operation_groups()) {
        // A second group with the same name is not inserted by emplace, so the first one is kept.
        catalogue.emplace("core:" + std::string(data.name), make_operation_group(data));
    }
    return catalogue;
}

}  // namespace velmorant::permissions
