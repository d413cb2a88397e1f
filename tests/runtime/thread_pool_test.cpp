#include "runtime/thread_pool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmorant::runtime {
namespace {

using namespace std::chrono_literals;

// Jobs that record their start and wait until the test lets them end.
class Gate {
  public:
    std::function<void()> job(int number) {
        return [this, number] {
            std::unique_lock lock(mutex_);
            started_.push_back(number);
            ++running_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return open_; });
            --running_;
            changed_.notify_all();
        };
    }

    // True once `count` jobs have started and `running` of them still run.
    bool wait_for(std::size_t count, int running) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s,
                                 [&] { return started_.size() == count && running_ == running; });
    }

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    std::vector<int> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> started_;
    int running_ = 0;
    bool open_ = false;
};

TEST(ThreadPool, GrowsToItsCapAndFurtherJobsWait) {
    Gate gate;
    ThreadPool pool({"test-pool", 0, 3, 10s});
    for (int number = 0; number < 7; ++number) {
        pool.submit(gate.job(number));
    }
    ASSERT_TRUE(gate.wait_for(3, 3));
    std::this_thread::sleep_for(100ms);
    auto first = gate.started();
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2})) << "a job started beyond the cap or out of turn";
    gate.open();
    EXPECT_TRUE(gate.wait_for(7, 0));
}

// With one thread the order of starting is the order of waiting.
TEST(ThreadPool, WaitingJobsStartInOrder) {
    Gate gate;
    ThreadPool pool({"test-pool", 0, 1, 10s});
    for (int number = 0; number < 5; ++number) {
        pool.submit(gate.job(number));
    }
    ASSERT_TRUE(gate.wait_for(1, 1));
    gate.open();
    ASSERT_TRUE(gate.wait_for(5, 0));
    EXPECT_EQ(gate.started(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The pool's threads own what they use: jobs still queued when the pool goes
// run to their end instead of touching a destroyed queue.
TEST(ThreadPool, JobsOutliveThePool) {
    Gate gate;
    {
        ThreadPool pool({"test-pool", 0, 1, 10s});
        pool.submit(gate.job(0));
        pool.submit(gate.job(1));
        ASSERT_TRUE(gate.wait_for(1, 1));
    }
    gate.open();
    EXPECT_TRUE(gate.wait_for(2, 0));
}

}  // namespace
}  // namespace velmorant::runtime
