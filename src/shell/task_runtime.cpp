/*
 * Provides the process-wide task runtime. Ordinary tasks run on a fixed pool with one thread per
 * hardware thread, at least two. Blocking bodies run on a growing pool whose extra threads end
 * after ten seconds idle. When a blocking body finishes, its continuation is queued on the fixed
 * pool, so blocking work never holds a task thread.
 */
#include "shell/task_runtime.hpp"

#include <algorithm>
#include <thread>

#include "shell/thread_pool.hpp"

namespace velmorant::shell {

namespace {

class PooledTaskRuntime final : public TaskRuntime {
  public:
    void spawn(std::function<void()> task) override { workers_.submit(std::move(task)); }

    void spawn_blocking(std::function<void()> body, std::function<void()> then) override {
        blocking_.submit([this, body = std::move(body), then = std::move(then)]() mutable {
            body();
            workers_.submit(std::move(then));
        });
    }

  private:
    ThreadPool workers_{
        {"velmorant-task", std::max(2u, std::thread::hardware_concurrency()), false, {}}};
    ThreadPool blocking_{{"velmorant-block", 0, true, std::chrono::seconds(10)}};
};

}  // namespace

TaskRuntime& TaskRuntime::instance() {
    // Deliberately never destroyed: bodies handed over always run to their end.
    static auto* runtime = new PooledTaskRuntime();
    return *runtime;
}

}  // namespace velmorant::shell
