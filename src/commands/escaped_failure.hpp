#pragma once

#include <string>

namespace velmorant::commands {

// Inside a catch block: "command {command} failed: {what}" for the exception
// being handled, so that a call whose command throws is answered and the
// process goes on.
std::string escaped_failure(const std::string& command);

}  // namespace velmorant::commands
