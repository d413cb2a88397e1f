#pragma once

#include <functional>
#include <variant>

#include "commands/command_args.hpp"
#include "shell/call.hpp"

namespace velmorant::commands {

// A body, ready to run on a blocking thread with its decoded arguments.
using TaskBody = std::function<shell::Answer()>;
// Decodes a task command's arguments on a worker thread: the body, or the
// refusal that answers the call instead. Every task command is made alike:
// `<name>_command(what it uses)` returns one, which reads its declared
// arguments with ArgumentReader::read and whose body answers with answer_of.
using TaskCommand =
    std::function<Decoded<TaskBody>(const shell::CallBody&, const shell::AppHandle&)>;

// Starts `call` as a task and returns at once: a worker thread decodes its
// arguments (a command that takes none never reads the body), a blocking thread runs the body, and
// the call is answered with what the body gives. Nothing waits for the task, cancels it or limits
// its time; an exception that escapes answers the call with a failure text instead of ending the
// process.
void start_task(const TaskCommand& command, shell::CommandCall& call);

}  // namespace velmorant::commands
