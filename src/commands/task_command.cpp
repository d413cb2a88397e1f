/*
 * Runs a task command in two steps on the task runtime. A spawned worker decodes the arguments
 * through prepare, then a blocking thread runs the body and writes an Answer that the completion
 * callback sends. An exception in either step becomes a failure answer that names the command.
 */
#include "commands/task_command.hpp"

#include <memory>

#include "commands/escaped_failure.hpp"
#include "runtime/task_runtime.hpp"

namespace velmorant::commands {

namespace {

// The body to run, or the answer that ends the call before it.
Result<TaskBody, shell::Answer> prepare(const TaskCommand& command,
                                        const shell::CommandCall& call) {
    try {
        // A refusal's text becomes the failure answer.
        return command(call.body, call.app).transform_error([](Refusal refusal) {
            return shell::Answer::fail(std::move(refusal.text));
        });
    } catch (...) {
        return Failure{shell::Answer::fail(escaped_failure(call.name))};
    }
}

}  // namespace

void start_task(const TaskCommand& command, shell::CommandCall& call) {
    auto& runtime = runtime::TaskRuntime::instance();
    // The call is moved into the worker, so the caller's call is moved from once this returns.
    runtime.spawn([&runtime, command, call = std::move(call)] {
        auto ready = prepare(command, call);
        if (!ready) {
            call.responder.respond(ready.error());
            return;
        }
        auto answer = std::make_shared<shell::Answer>();
        // The blocking lambda writes the shared Answer, guarded so that a throwing body still
        // leaves a failure text.
        runtime.spawn_blocking(
            [answer, body = std::move(*ready), name = call.name] {
                *answer = guarded_answer(name, body);
            },
            [answer, responder = call.responder] { responder.respond(std::move(*answer)); });
    });
}

}  // namespace velmorant::commands
