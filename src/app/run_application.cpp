/*
 * Runs the program on a new builder and exits with the event loop's code.
 */
#include "app/run_application.hpp"

#include "app/run_with_builder.hpp"
#include "platform/thread.hpp"

namespace velmorant {

void run_application() {
    auto builder = shell::create_application_builder();
    platform::exit_process(run_with_builder(*builder));
}

}  // namespace velmorant
