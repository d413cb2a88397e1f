/*
 * Implements the process-wide engine: a record of facts guarded by a mutex, and a way to run work
 * on the window's thread. `bind_to_current_thread` must run before `post`, since it creates the
 * message-only window whose procedure, `run_posted`, runs the posted work. Posting heap-allocates
 * a std::function, passes its pointer as the message's LPARAM, and `run_posted` takes ownership
 * back and deletes it after running. `set` and `append` may be called from any thread.
 */
#include "engine.hpp"

#include <memory>

namespace velmorant::testing::stand_in {

namespace {

constexpr UINT RUN_POSTED = WM_APP + 1;
constexpr wchar_t POSTER_CLASS[] = L"VelmorantStandInEngine";

// Linear search by key; because set and append both look here first, record_ holds at most one
// member per key, in the order of first use.
json::Value* member(json::Object& object, const std::string& key) {
    for (auto& [name, value] : object) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

Engine& Engine::instance() {
    // Never destroyed: the shell may hold the engine's objects until the
    // process ends.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::bind_to_current_thread() {
    // A second call returns here, so the window's thread stays that of the first caller.
    if (poster_) {
        return;
    }
    window_thread_ = GetCurrentThreadId();
    WNDCLASSW type{};
    type.lpfnWndProc = run_posted;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = POSTER_CLASS;
    RegisterClassW(&type);
    // A message-only window: the engine's work arrives through the window
    // thread's message loop, as the engine's events do.
    poster_ = CreateWindowExW(0, POSTER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              type.hInstance, nullptr);
}

LRESULT CALLBACK Engine::run_posted(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != RUN_POSTED) {
        return DefWindowProcW(window, message, w, l);
    }
    // The unique_ptr deletes the function once it has run, pairing with the new in post.
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(l));
    (*work)();
    return 0;
}

void Engine::post(std::function<void()> work) {
    auto* posted = new std::function<void()>(std::move(work));
    // When the message cannot be posted, no message will carry the function, so it is deleted here
    // and the error code is appended under "lost_posts".
    if (!PostMessageW(poster_, RUN_POSTED, 0, reinterpret_cast<LPARAM>(posted))) {
        delete posted;
        append("lost_posts", json::Value(static_cast<std::uint64_t>(GetLastError())));
    }
}

void Engine::set(const std::string& key, json::Value value) {
    std::lock_guard lock(mutex_);
    if (json::Value* found = member(record_, key)) {
        *found = std::move(value);
    } else {
        record_.emplace_back(key, std::move(value));
    }
}

void Engine::append(const std::string& key, json::Value value) {
    std::lock_guard lock(mutex_);
    json::Value* list = member(record_, key);
    if (!list) {
        // The first append to a key creates its empty list.
        list = &record_.emplace_back(key, json::Array{}).second;
    }
    list->as_array().push_back(std::move(value));
}

json::Value Engine::record() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so the caller can read it while other threads keep
    // writing.
    return record_;
}

void note_not_implemented(const char* method) {
    Engine::instance().append("not_implemented", method);
}

// A call from another thread is recorded under "wrong_thread" with the method's name and answered
// false.
bool on_window_thread(const char* method) {
    Engine& engine = Engine::instance();
    if (engine.on_window_thread()) {
        return true;
    }
    engine.append("wrong_thread", method);
    return false;
}

}  // namespace velmorant::testing::stand_in
