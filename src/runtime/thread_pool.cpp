/*
 * Implements ThreadPool around a shared Queue that holds the jobs, the mutex and condition
 * variable guarding them, and the counts of live and idle threads. submit queues a job and starts
 * a detached thread when the idle threads cannot cover the queued jobs. Each thread runs serve,
 * taking jobs in order until wait_for_job tells it to end. The pool and every thread hold the
 * Queue, which lives until the last of them lets go.
 */
#include "runtime/thread_pool.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/fatal_stop.hpp"
#include "platform/system_error.hpp"
#include "platform/thread.hpp"

namespace velmorant::runtime {

struct ThreadPool::Queue {
    explicit Queue(Options o) : options(std::move(o)) {}

    // Called with the lock held.
    void start_thread(const std::shared_ptr<Queue>& self) {
        try {
            std::thread([self] { self->serve(); }).detach();
            // The thread is counted only once it exists.
            ++threads;
        } catch (const std::system_error& error) {
            VELMORANT_FATAL("OS can't spawn worker thread: " +
                            platform::system_error_text(error.code().value()));
        }
    }

    void serve() {
        platform::set_current_thread_name(options.thread_name);
        std::unique_lock lock(mutex);
        while (wait_for_job(lock)) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // The lock is dropped while the job runs, so other threads can take jobs and submit
            // can queue more.
            lock.unlock();
            job();
            lock.lock();
        }
        --threads;
    }

    // Waits, with the lock held, until a job is queued; false when this
    // thread should end instead.
    bool wait_for_job(std::unique_lock<std::mutex>& lock) {
        ++idle;
        auto has_work = [this] { return !jobs.empty() || closed; };
        // Threads above the minimum wait at most keep_alive; when that passes with nothing queued,
        // the thread ends.
        if (threads > options.minimum) {
            ready.wait_for(lock, options.keep_alive, has_work);
        } else {
            ready.wait(lock, has_work);
        }
        --idle;
        // A closed pool still drains: threads keep taking jobs until the queue is empty.
        return !jobs.empty();
    }

    const Options options;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> jobs;
    std::size_t threads = 0;
    std::size_t idle = 0;
    bool closed = false;
};

ThreadPool::ThreadPool(Options options) : queue_(std::make_shared<Queue>(std::move(options))) {
    std::lock_guard lock(queue_->mutex);
    for (std::size_t i = 0; i < queue_->options.minimum; ++i) {
        queue_->start_thread(queue_);
    }
}

ThreadPool::~ThreadPool() {
    // Wakes the threads that wait without a timeout, so they end once the jobs run out.
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->ready.notify_all();
}

void ThreadPool::submit(std::function<void()> job) {
    std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(std::move(job));
    // With two idle threads and three queued jobs, a third thread starts if the count is below
    // maximum.
    if (queue_->idle < queue_->jobs.size() && queue_->threads < queue_->options.maximum) {
        queue_->start_thread(queue_);
    }
    queue_->ready.notify_one();
}

}  // namespace velmorant::runtime
