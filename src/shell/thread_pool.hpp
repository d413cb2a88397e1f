#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace velmorant::shell {

// A pool of detached threads fed from one queue. It starts `minimum` threads
// at once; with `grow` set, a job that finds no idle thread starts a new one,
// and a thread above the minimum that stays idle for `keep_alive` ends.
class ThreadPool {
  public:
    struct Options {
        std::string thread_name;
        std::size_t minimum = 0;
        bool grow = false;
        std::chrono::milliseconds keep_alive{10'000};
    };

    explicit ThreadPool(Options options);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(std::function<void()> job);

  private:
    void start_thread();
    void serve();
    bool wait_for_job(std::unique_lock<std::mutex>& lock);

    Options options_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::size_t threads_ = 0;
    std::size_t idle_ = 0;
};

}  // namespace velmorant::shell
