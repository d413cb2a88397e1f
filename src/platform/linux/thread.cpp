/*
 * Runs work on a thread with a chosen stack size and reports on the current thread through
 * pthreads; it also offers immediate process exit and abort. run_on_thread_with_stack joins the
 * thread before returning, so the borrowed work outlives it.
 */
#include "platform/thread.hpp"

#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace {

void* run_work(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

Result<void> run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int error = pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    if (error == 0) {
        error = pthread_create(&thread, &attributes, run_work,
                               const_cast<std::function<void()>*>(&work));
    }
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        return fail(system_error_text(error));
    }
    pthread_join(thread, nullptr);
    return {};
}

std::size_t current_thread_stack_size() {
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}

std::string current_thread_name() {
    // The main thread's id equals the process id, so it is always named main, whatever name was
    // set on it.
    if (getpid() == gettid()) {
        return "main";
    }
    char name[16] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == '\0') {
        return "<unnamed>";
    }
    return name;
}

void set_current_thread_name(const std::string& name) {
    // The kernel takes at most 15 characters plus the terminator, so longer names are cut rather
    // than refused.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

void exit_process(int code) {
    // _Exit ends the process at once, without running atexit handlers or flushing stdio streams.
    std::_Exit(code);
}

void abort_process() {
    std::abort();
}

}  // namespace velmorant::platform
