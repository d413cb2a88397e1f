#pragma once

#include <string>
#include <string_view>

#include "shell/call.hpp"

namespace velmorant::permissions {

// The key through which a page collects what a command streams to it over a
// channel. It is admitted from every page.
inline constexpr std::string_view CHANNEL_FETCH_KEY = "plugin:__channel__|fetch";

// The version of the web-view shell layer, which `shell_version` reports; the
// program's own version is the package's.
inline constexpr std::string_view SHELL_VERSION = "1.0.0";

// What the app group reports of the program.
struct AppIdentity {
    std::string name;
    std::string version;
    std::string identifier;
};

// How the shell's built-in operation groups answer an admitted "plugin:"
// call: the app group answers its identity queries, the channel fetch that
// nothing streams, every other operation that it is not available here.
shell::Answer answer_builtin_operation(std::string_view group, std::string_view operation,
                                       const AppIdentity& identity);

}  // namespace velmorant::permissions
