#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "base/result.hpp"

namespace velmorant::platform {

// Runs `work` on a new thread whose stack is exactly `stack_size` bytes and
// waits for it to end; fails with the system error text when the thread
// cannot be started.
Result<void> run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work);

// The stack size of the calling thread as the system reports it, in bytes.
std::size_t current_thread_stack_size();

// A short name of the calling thread for reports ("main", "<unnamed>", ...).
std::string current_thread_name();

// Names the calling thread as the system's tools and `current_thread_name`
// see it. Linux keeps the first 15 bytes.
void set_current_thread_name(const std::string& name);

// Ends the process with `code` without unwinding or exit handlers.
[[noreturn]] void exit_process(int code);

// Ends the process through the platform's fast-fail path.
[[noreturn]] void abort_process();

}  // namespace velmorant::platform
