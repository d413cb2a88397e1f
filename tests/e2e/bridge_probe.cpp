// The real shell with a default window icon (16 x 16, opaque red) and three
// test commands in front of the program's registry: "echo" answers in place
// with what it received ({"bytes": [...]} for raw bytes, {"json": value}
// otherwise); "later" answers from a thread of its own after {"ms": n}
// milliseconds with n; "slow" is a task command whose body waits until the
// application is gone, then reads what its application handle holds.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "app/app_context.hpp"
#include "app/program_commands.hpp"
#include "app/shell_setup.hpp"
#include "commands/command_registry.hpp"
#include "commands/task_command.hpp"
#include "platform/thread.hpp"
#include "shell/packaged_assets.hpp"
#include "shell/webview_shell.hpp"
#include "updater/pending_update.hpp"

namespace {

using namespace velmorant;

json::Value echoed(const shell::CallBody& body) {
    auto read = body.read();
    if (!read) {
        return json::Object{{"failure", read.error()}};
    }
    const auto& payload = *read;
    if (const auto* raw = std::get_if<shell::RawBytes>(&payload)) {
        json::Array bytes;
        for (std::uint8_t byte : raw->bytes) {
            bytes.emplace_back(static_cast<std::uint64_t>(byte));
        }
        return json::Object{{"bytes", std::move(bytes)}};
    }
    return json::Object{{"json", std::get<json::Value>(payload)}};
}

void answer_later(const shell::CommandCall& call) {
    auto payload = call.body.read();
    const auto* ms = std::get<json::Value>(*payload).find("ms");
    auto delay = std::chrono::milliseconds(ms ? ms->as_unsigned() : 0);
    std::thread([responder = call.responder, delay] {
        std::this_thread::sleep_for(delay);
        responder.respond(shell::Answer::success(static_cast<std::uint64_t>(delay.count())));
    }).detach();
}

// The application's end, as the slow task's body sees it.
struct Teardown {
    std::mutex mutex;
    std::condition_variable changed;
    bool application_gone = false;
    int bodies_running = 0;
};
Teardown teardown;

commands::TaskBody slow_body(shell::AppHandle app) {
    {
        std::lock_guard lock(teardown.mutex);
        ++teardown.bodies_running;
    }
    return [app] {
        std::unique_lock lock(teardown.mutex);
        teardown.changed.wait_for(lock, std::chrono::seconds(60),
                                  [] { return teardown.application_gone; });
        bool state_held = app.state().get<updater::PendingUpdate>() != nullptr;
        std::fprintf(stderr, "slow task ended after its application: %s, state %s\n",
                     app.identifier().c_str(), state_held ? "held" : "lost");
        --teardown.bodies_running;
        teardown.changed.notify_all();
        return shell::Answer::success(app.identifier());
    };
}

// Destroys the application, then lets the slow bodies go on and waits for
// them, as a process whose tasks outlive its window would meet them.
void end_application(std::unique_ptr<shell::Application> application) {
    application.reset();
    std::unique_lock lock(teardown.mutex);
    teardown.application_gone = true;
    teardown.changed.notify_all();
    teardown.changed.wait_for(lock, std::chrono::seconds(10),
                              [] { return teardown.bodies_running == 0; });
}

bool handle(shell::CommandCall& call) {
    if (call.name == "echo") {
        call.responder.respond(shell::Answer::success(echoed(call.body)));
        return true;
    }
    if (call.name == "later") {
        answer_later(call);
        return true;
    }
    if (call.name == "slow") {
        commands::start_task(
            [](const shell::CallBody&, const shell::AppHandle& app)
                -> commands::Decoded<commands::TaskBody> { return slow_body(app); },
            call);
        return true;
    }
    return dispatch_command(call);
}

platform::WindowIcon red_icon() {
    platform::WindowIcon icon{16, 16, {}};
    for (int pixel = 0; pixel < 16 * 16; ++pixel) {
        icon.rgba.insert(icon.rgba.end(), {255, 0, 0, 255});
    }
    return icon;
}

}  // namespace

int main() {
    auto builder = shell::create_application_builder();
    builder->set_invoke_handler(handle);
    ApplicationContext context = build_app_context(shell::make_packaged_assets());
    context.default_window_icon = red_icon();
    builder->managed_state().manage(std::make_shared<updater::PendingUpdate>());
    auto built = builder->build(make_shell_setup(std::move(context), *builder));
    auto application = std::move(*built);
    int code = application->run([](const shell::ShellEvent&) {});
    end_application(std::move(application));
    platform::exit_process(code);
}
