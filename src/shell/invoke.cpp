/*
 * Refuses a call as an unknown command when no handler is set or the handler returns false.
 */
#include "shell/invoke.hpp"

namespace velmorant::shell {

void hand_to_handler(const InvokeHandler& handler, CommandCall call) {
    if (!handler || !handler(call)) {
        call.responder.respond(Answer::fail("Command " + call.name + " not found"));
    }
}

}  // namespace velmorant::shell
