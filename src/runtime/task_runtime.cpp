#include "runtime/task_runtime.hpp"

#include <algorithm>
#include <thread>

#include "runtime/thread_pool.hpp"

namespace velmorant::runtime {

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
    static constexpr std::size_t MAX_BLOCKING_THREADS = 512;

    const std::size_t worker_count_ = std::max(2u, std::thread::hardware_concurrency());
    ThreadPool workers_{{"velmorant-task", worker_count_, worker_count_, {}}};
    // Bodies beyond the cap wait their turn, so that a page calling in a loop
    // cannot exhaust the system's threads.
    ThreadPool blocking_{{"velmorant-block", 0, MAX_BLOCKING_THREADS, std::chrono::seconds(10)}};
};

}  // namespace

TaskRuntime& TaskRuntime::instance() {
    // Deliberately never destroyed: bodies handed over always run to their end.
    static auto* runtime = new PooledTaskRuntime();
    return *runtime;
}

}  // namespace velmorant::runtime
