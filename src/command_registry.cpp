/*
 * Routes a named call to the handler stored for its command id. In-place handlers answer on the
 * calling thread. Task handlers hand the payload, app handle and responder to the task runtime,
 * which decodes on a worker and runs the body on a blocking thread before answering.
 */
#include "command_registry.hpp"

#include <memory>

#include "shell/task_runtime.hpp"

namespace velmorant {

bool CommandRegistry::dispatch(shell::CommandCall& call) const {
    auto id = match_command(call.name);
    if (!id) {
        return false;
    }
    // A slot that was never filled holds neither handler type and falls through to false.
    const CommandHandler& handler = handlers_[index(*id)];
    if (const auto* in_place = std::get_if<InPlaceCommand>(&handler)) {
        call.responder.respond((*in_place)(call));
        return true;
    }
    if (const auto* task = std::get_if<TaskCommand>(&handler)) {
        start_task(*task, call);
        return true;
    }
    return false;
}

// Nothing waits for the task, cancels it or limits its time.
void CommandRegistry::start_task(const TaskCommand& command, shell::CommandCall& call) {
    auto& runtime = shell::TaskRuntime::instance();
    // The payload is moved out of the call, so the caller must not read call.payload afterwards.
    runtime.spawn([&runtime, command, payload = std::move(call.payload), app = call.app,
                   responder = call.responder] {
        auto decoded = command(payload, app);
        // A refusal answers at once and no blocking work starts.
        if (auto* refusal = std::get_if<Refusal>(&decoded)) {
            responder.respond(shell::Answer::fail(refusal->text));
            return;
        }
        // Shared so that the body's lambda fills the Answer and the second lambda moves that same
        // Answer into the responder.
        auto answer = std::make_shared<shell::Answer>();
        runtime.spawn_blocking(
            [answer, body = std::get<TaskBody>(std::move(decoded))] { *answer = body(); },
            [answer, responder] { responder.respond(std::move(*answer)); });
    });
}

bool dispatch_command(shell::CommandCall& call) {
    return command_registry().dispatch(call);
}

}  // namespace velmorant
