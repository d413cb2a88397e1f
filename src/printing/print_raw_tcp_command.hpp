#pragma once

#include "commands/task_command.hpp"

namespace velmorant {

// `print_raw_tcp`: decodes `host`, the optional `port` and `bytes`, in that
// order; its body sends the bytes to the printer and answers null.
TaskCommand print_raw_tcp_command();

}  // namespace velmorant
