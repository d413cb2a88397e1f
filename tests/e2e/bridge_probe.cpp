// The real shell with a default window icon (16 x 16, opaque red) and two
// test commands in front of the program's registry: "echo" answers in place
// with what it received ({"bytes": [...]} for raw bytes, {"json": value}
// otherwise); "later" answers from a thread of its own after {"ms": n}
// milliseconds with n.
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

json::Value echoed(const shell::Payload& payload) {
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
    const auto* ms = std::get<json::Value>(call.payload).find("ms");
    auto delay = std::chrono::milliseconds(ms ? ms->as_unsigned() : 0);
    std::thread([responder = call.responder, delay] {
        std::this_thread::sleep_for(delay);
        responder.respond(shell::Answer::success(static_cast<std::uint64_t>(delay.count())));
    }).detach();
}

bool handle(shell::CommandCall& call) {
    if (call.name == "echo") {
        call.responder.respond(shell::Answer::success(echoed(call.payload)));
        return true;
    }
    if (call.name == "later") {
        answer_later(call);
        return true;
    }
    return dispatch_command(call);
}

WindowIcon red_icon() {
    WindowIcon icon{16, 16, {}};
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
    auto built = builder->build(std::move(context));
    auto& application = *std::get<std::unique_ptr<shell::Application>>(built);
    platform::exit_process(application.run([](const shell::ShellEvent&) {}));
}
