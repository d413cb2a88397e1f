/*
 * Runs the program on a new builder, then exits the process with its code.
 */
#include "platform/thread.hpp"
#include "run_application.hpp"

namespace velmorant {

void run_application() {
    auto builder = shell::create_application_builder();
    platform::exit_process(run_with_builder(*builder));
}

}  // namespace velmorant
