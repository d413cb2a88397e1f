// The real shell with a test command, "later", that answers from a thread of
// its own after {"ms": n} milliseconds with n; every other call goes to the
// program's command registry.
#include <chrono>
#include <memory>
#include <thread>

#include "app_context.hpp"
#include "command_registry.hpp"
#include "platform/thread.hpp"
#include "shell/packaged_assets.hpp"
#include "shell/webview_shell.hpp"

namespace {

using namespace velmorant;

bool answer_later(shell::CommandCall& call) {
    if (call.name != "later") {
        return dispatch_command(call);
    }
    const auto* ms = std::get<json::Value>(call.payload).find("ms");
    auto delay = std::chrono::milliseconds(ms ? ms->as_unsigned() : 0);
    std::thread([responder = call.responder, delay] {
        std::this_thread::sleep_for(delay);
        responder.respond(shell::Answer::success(static_cast<std::uint64_t>(delay.count())));
    }).detach();
    return true;
}

}  // namespace

int main() {
    auto builder = shell::create_application_builder();
    builder->set_invoke_handler(answer_later);
    auto built = builder->build(build_app_context(shell::make_packaged_assets()));
    auto& application = *std::get<std::unique_ptr<shell::Application>>(built);
    platform::exit_process(application.run([](const shell::ShellEvent&) {}));
}
