/*
 * Answers operations the shell handles itself: in group "app", the version, name, identifier and
 * shell version come from compiled-in constants; every other pair is named
 * "plugin:group|operation" and refused, with its own message when it matches CHANNEL_FETCH_KEY.
 */
#include "builtin_operations.hpp"

#include <array>
#include <string>
#include <utility>

#include "app_config.hpp"

namespace velmorant {
namespace {

std::optional<std::string_view> app_identity(std::string_view operation) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> ANSWERS{{
        {"version", VERSION_TEXT},
        {"name", PRODUCT_NAME},
        {"identifier", APP_IDENTIFIER},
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

shell::Answer answer_builtin_operation(std::string_view group, std::string_view operation) {
    if (group == "app") {
        if (const auto identity = app_identity(operation)) {
            return shell::Answer::success(std::string(*identity));
        }
    }
    // An "app" operation missing from the table falls through to here too, as "plugin:app|foo".
    const std::string name = "plugin:" + std::string(group) + "|" + std::string(operation);
    if (name == CHANNEL_FETCH_KEY) {
        return shell::Answer::fail("Aucune donnée à récupérer sur ce canal.");
    }
    return shell::Answer::fail("Opération « " + name + " » non disponible dans ce shell.");
}

}  // namespace velmorant
