/*
 * Answers admitted "plugin:" calls that the shell handles itself. app_identity looks up the app
 * group's four identity answers, and answer_builtin_operation falls back to fixed failure texts
 * for anything else.
 */
#include "permissions/builtin_operations.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace velmorant::permissions {
namespace {

std::optional<std::string_view> app_identity(std::string_view operation,
                                             const AppIdentity& identity) {
    // "shell_version" answers SHELL_VERSION, and the other three come from the identity. An
    // unknown name gives nullopt.
    const std::array<std::pair<std::string_view, std::string_view>, 4> ANSWERS{{
        {"version", identity.version},
        {"name", identity.name},
        {"identifier", identity.identifier},
        {"shell_version", SHELL_VERSION},
    }};
    for (const auto& [name, answer] : ANSWERS) {
        if (name == operation) {
            return answer;
        }
    }
    return std::nullopt;
}

}  // namespace

shell::Answer answer_builtin_operation(std::string_view group, std::string_view operation,
                                       const AppIdentity& identity) {
    if (group == "app") {
        if (const auto answer = app_identity(operation, identity)) {
            return shell::Answer::success(std::string(*answer));
        }
    }
    // An app operation with no identity answer also reaches this point. The group "__channel__"
    // with the operation "fetch" rebuilds CHANNEL_FETCH_KEY.
    const std::string name = "plugin:" + std::string(group) + "|" + std::string(operation);
    if (name == CHANNEL_FETCH_KEY) {
        return shell::Answer::fail("Aucune donnée à récupérer sur ce canal.");
    }
    return shell::Answer::fail("Opération « " + name + " » non disponible dans ce shell.");
}

}  // namespace velmorant::permissions
