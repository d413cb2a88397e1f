#pragma once

#include <glib-object.h>

#include <functional>

namespace velmorant::shell::webkitgtk {

// Runs `work` on the thread that runs the main loop: at once when called
// there while the loop runs, else queued for it. Work queued once the loop has
// stopped never runs.
void run_on_main_thread(std::function<void()> work);

// One reference to a GObject that may be given up on any thread: it is
// released on the main thread, since WebKit's objects may be touched nowhere
// else.
class MainThreadRef {
  public:
    explicit MainThreadRef(gpointer object) : object_(g_object_ref(object)) {}
    MainThreadRef(const MainThreadRef&) = delete;
    MainThreadRef& operator=(const MainThreadRef&) = delete;
    ~MainThreadRef();

    // Main thread only.
    gpointer get() const { return object_; }

  private:
    gpointer object_;
};

}  // namespace velmorant::shell::webkitgtk
