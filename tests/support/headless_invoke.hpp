#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "shell/call.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::testing {

// Delivers one call to `handler` on the calling thread, as the shell's main
// thread would, and waits for its answer; none if it takes longer than
// `timeout`.
std::optional<shell::Answer> invoke(const shell::InvokeHandler& handler, std::string name,
                                    shell::CallBody body, shell::AppHandle app = {},
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The same with the body that the bridge script sends for `payload`.
std::optional<shell::Answer> invoke(const shell::InvokeHandler& handler, std::string name,
                                    const shell::Payload& payload = json::Value(json::Object{}),
                                    shell::AppHandle app = {},
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace velmorant::testing
