#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace velmorant::runtime {

// A pool of detached threads fed from one queue, in order. It starts
// `minimum` threads at once; a job that finds no idle thread starts a new one
// while the pool has fewer than `maximum`, and waits its turn otherwise. A
// thread above the minimum that stays idle for `keep_alive` ends. Jobs must
// not throw.
//
// The threads share the queue's ownership, so they never use anything freed
// before them: a pool destroyed while jobs run lets them finish, runs what is
// queued, and its threads then end.
class ThreadPool {
  public:
    struct Options {
        std::string thread_name;
        std::size_t minimum = 0;
        std::size_t maximum = 1;
        std::chrono::milliseconds keep_alive{10'000};
    };

    explicit ThreadPool(Options options);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(std::function<void()> job);

  private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};

}  // namespace velmorant::runtime
