#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "base/result.hpp"

namespace velmorant::shell::webview2 {

// Makes the calling thread the window's thread, the one that runs the
// message loop and alone touches the engine's objects. Once, before any
// work is queued; fails with the system's text when the window that takes
// the queued work cannot be made.
Result<void> become_main_thread();

// Runs `work` on the window's thread: at once when called there, else
// posted to its message loop. Work queued once the loop has stopped never
// runs, and what it holds is never given back: nothing of the engine may be
// released on another thread.
void run_on_main_thread(std::function<void()> work);

// An object that may be given up on any thread: it is deleted on the
// window's thread, since it holds the engine's objects.
template <typename T>
class MainThreadHeld {
  public:
    explicit MainThreadHeld(std::unique_ptr<T> object) : object_(std::move(object)) {}
    MainThreadHeld(const MainThreadHeld&) = delete;
    MainThreadHeld& operator=(const MainThreadHeld&) = delete;
    ~MainThreadHeld() {
        run_on_main_thread([object = object_.release()] { delete object; });
    }

    // The window's thread only.
    T& get() const { return *object_; }

  private:
    std::unique_ptr<T> object_;
};

}  // namespace velmorant::shell::webview2
