/*
 * Dispatches one parsed test command by its "command" name and builds the JSON answer. Commands
 * that touch the engine's objects go through `on_window_thread`, which posts the work with
 * `Engine::post` and blocks the control thread on a promise until the work calls its `Answer`, or
 * until ANSWER_WAIT passes. `record` and `close` run directly on the control thread. Missing or
 * wrongly typed fields read as 0 or as an empty string rather than failing the command.
 */
#include "control_commands.hpp"

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine.hpp"
#include "navigation.hpp"
#include "new_window_request.hpp"
#include "platform/windows/utf8.hpp"
#include "resource_request.hpp"
#include "window_facts.hpp"

namespace velmorant::testing::stand_in {

namespace {

using Answer = std::function<void(json::Value)>;

// Generous: the window's thread may be busy starting under Wine.
constexpr auto ANSWER_WAIT = std::chrono::seconds(60);

json::Value failure(const char* text) {
    return json::Object{{"error", text}};
}

// Runs `work` on the window's thread and waits for the answer it gives,
// then or later.
json::Value on_window_thread(std::function<void(Answer)> work) {
    // The promise is shared with the posted work, so it stays alive for a late set_value even
    // after this call has timed out and returned.
    auto promise = std::make_shared<std::promise<json::Value>>();
    auto future = promise->get_future();
    Engine::instance().post([work = std::move(work), promise] {
        work([promise](json::Value value) { promise->set_value(std::move(value)); });
    });
    // After a timeout the caller gets an error object, while the posted work may still run later
    // on the window's thread.
    if (future.wait_for(ANSWER_WAIT) != std::future_status::ready) {
        return failure("no answer from the window's thread");
    }
    return future.get();
}

json::Value on_window(std::function<json::Value(HWND)> read) {
    // parent is only set once the shell asks for a controller; before that no work is posted and
    // the command fails at once.
    HWND window = Engine::instance().parent;
    if (!window) {
        return failure("no window yet");
    }
    return on_window_thread(
        [window, read = std::move(read)](Answer answer) { answer(read(window)); });
}

int integer(const json::Value& command, const char* key) {
    const json::Value* value = command.find(key);
    // A missing key, or any value that is not an unsigned number, gives 0.
    return value && value->is_unsigned() ? static_cast<int>(value->as_unsigned()) : 0;
}

std::string text(const json::Value& command, const char* key) {
    const json::Value* value = command.find(key);
    return value && value->is_string() ? value->as_string() : std::string();
}

}  // namespace

json::Value answer_command(const json::Value& command) {
    const std::string name = text(command, "command");
    if (name == "record") {
        return Engine::instance().record();
    }
    if (name == "request") {
        return on_window_thread(
            [command](Answer answer) { raise_resource_request(command, std::move(answer)); });
    }
    if (name == "new_window") {
        return on_window_thread([](Answer answer) { answer(raise_new_window_request()); });
    }
    if (name == "navigate") {
        std::wstring uri = platform::windows::to_wide(text(command, "uri"));
        return on_window_thread([uri](Answer answer) { answer(start_navigation(uri)); });
    }
    if (name == "window") {
        return on_window([](HWND window) { return window_facts(window); });
    }
    if (name == "resize") {
        int width = integer(command, "width");
        int height = integer(command, "height");
        return on_window(
            [width, height](HWND window) { return resize_window(window, width, height); });
    }
    if (name == "close") {
        HWND window = Engine::instance().parent;
        // PostMessageW only queues WM_CLOSE, so "posted" tells whether it was queued, not that the
        // window closed; with no window it is false and nothing is posted.
        return json::Object{{"posted", window && PostMessageW(window, WM_CLOSE, 0, 0)}};
    }
    return failure("unknown command");
}

}  // namespace velmorant::testing::stand_in
