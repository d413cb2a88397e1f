#pragma once

#include "commands/task_command.hpp"

namespace velmorant::printing {

// `print_raw_tcp`: decodes `host`, the optional `port` and `bytes`, in that
// order; its body sends the bytes to the printer and answers null. A call
// from a page of another origin than the shell's own is refused a port
// outside the hosted printing ports.
commands::TaskCommand print_raw_tcp_command();

}  // namespace velmorant::printing
