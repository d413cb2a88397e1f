#pragma once

#include "commands/task_command.hpp"

namespace velmorant::printing {

// Decodes `host`, the optional `port` and `bytes`, in that order, into the
// body that sends the bytes to the printer and answers null. A call from a
// page of another origin than the shell's own is refused a port outside the
// hosted printing ports.
commands::Decoded<commands::TaskBody> print_raw_tcp_command(const shell::CallBody& body,
                                                            const shell::AppHandle& app);

}  // namespace velmorant::printing
