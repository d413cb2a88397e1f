#pragma once

#include "commands/task_command.hpp"
#include "platform/spooler.hpp"

namespace velmorant::printing {

// `list_printers`: reads no argument; its body answers the printers of
// `spooler` as an array of {"name", "isDefault"} objects.
commands::TaskCommand list_printers_command(platform::Spooler& spooler);

// `print_raw_printer`: decodes `printer`, then `bytes`; its body sends the
// bytes to that queue of `spooler` as one RAW job and answers null.
commands::TaskCommand print_raw_printer_command(platform::Spooler& spooler);

}  // namespace velmorant::printing
