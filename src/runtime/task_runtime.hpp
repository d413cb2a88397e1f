#pragma once

#include <functional>

namespace velmorant::runtime {

// Worker threads for command tasks, and a pool of blocking threads that grows
// on demand for their bodies, up to 512, so that a slow printer never waits
// for a slow server. Made on first use and never shut down while the process
// lives, so a task may outlive the window.
class TaskRuntime {
  public:
    static TaskRuntime& instance();

    // Runs `task` on a worker thread; nothing waits for it.
    virtual void spawn(std::function<void()> task) = 0;

    // Runs `body` on a blocking thread, then `then` on a worker thread. The
    // worker that asked is not held while the body runs.
    virtual void spawn_blocking(std::function<void()> body, std::function<void()> then) = 0;

  protected:
    virtual ~TaskRuntime() = default;
};

}  // namespace velmorant::runtime
