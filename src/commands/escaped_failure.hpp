#pragma once

#include <string>

#include "shell/call.hpp"

namespace velmorant::commands {

// Inside a catch block: "command {command} failed: {what}" for the exception
// being handled, so that a call whose command throws is answered and the
// process goes on.
std::string escaped_failure(const std::string& command);

// What `run` answers, or the failure above when an exception escapes it.
template <typename Run>
shell::Answer guarded_answer(const std::string& command, Run&& run) {
    try {
        return run();
    } catch (...) {
        return shell::Answer::fail(escaped_failure(command));
    }
}

}  // namespace velmorant::commands
