/*
 * Runs queued jobs on detached threads that share one mutex-guarded queue and condition variable.
 * submit queues a job and, in a growing pool, starts a thread whenever the idle threads are fewer
 * than the queued jobs. Each thread loops in serve, waiting in wait_for_job and running each job
 * with the lock released.
 */
#include "shell/thread_pool.hpp"

#include <pthread.h>

#include <system_error>
#include <thread>

#include "fatal_stop.hpp"
#include "platform/system_error.hpp"

namespace velmorant::shell {

ThreadPool::ThreadPool(Options options) : options_(std::move(options)) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < options_.minimum; ++i) {
        start_thread();
    }
}

void ThreadPool::submit(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Example: with one idle thread and two queued jobs, a new thread starts.
    if (options_.grow && idle_ < jobs_.size()) {
        start_thread();
    }
    ready_.notify_one();
}

// Called with the lock held.
void ThreadPool::start_thread() {
    try {
        // The count rises only once the thread has started; a failed start stops the program.
        std::thread([this] { serve(); }).detach();
        ++threads_;
    } catch (const std::system_error& error) {
        VELMORANT_FATAL("OS can't spawn worker thread: " +
                        platform::system_error_text(error.code().value()));
    }
}

void ThreadPool::serve() {
    // The name is cut to 15 characters because pthread names hold 16 bytes, terminator included.
    pthread_setname_np(pthread_self(), options_.thread_name.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    while (wait_for_job(lock)) {
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
    --threads_;
}

// Waits, with the lock held, until a job is queued; false when this thread
// should end instead.
bool ThreadPool::wait_for_job(std::unique_lock<std::mutex>& lock) {
    ++idle_;
    auto has_job = [this] { return !jobs_.empty(); };
    bool got = true;
    // Only a growing pool above its minimum waits with a timeout, so the minimum threads never
    // end.
    if (options_.grow && threads_ > options_.minimum) {
        // wait_for returns the predicate's value, which is false when keep_alive passes with the
        // queue still empty.
        got = ready_.wait_for(lock, options_.keep_alive, has_job);
    } else {
        ready_.wait(lock, has_job);
    }
    --idle_;
    return got;
}

}  // namespace velmorant::shell
