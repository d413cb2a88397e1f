/*
 * Checks the thread helpers: the context thread's stack size, a thread start that fails, thread
 * names, and how a fatal stop or ExitProcess ends a run of this same program. The process-end
 * tests start this executable with one argument, which test_main hands to act_as_child, and
 * compare the child's exit code and standard error.
 */
#include "platform/thread.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <regex>

#include "app/run_with_builder.hpp"
#include "platform/windows/system_function.hpp"
#include "windows/child_process.hpp"

namespace velmorant::platform {
namespace {

using testing::run_this_program_with;

// Uses most of the stack, so that a stack only committed at that size and
// reserved smaller would overflow.
std::size_t fill_stack_and_measure() {
    // Seven of the eight mebibytes; volatile keeps the array and the writes to its first and last
    // bytes from being dropped.
    volatile std::uint8_t seven_mebibytes[7 << 20];
    seven_mebibytes[0] = 1;
    seven_mebibytes[sizeof seven_mebibytes - 1] = 1;
    return platform::current_thread_stack_size();
}

TEST(ContextThread, HasExactlyEightMebibytesOfStack) {
    std::size_t seen = 0;
    auto started = platform::run_on_thread_with_stack(CONTEXT_THREAD_STACK_SIZE,
                                                      [&] { seen = fill_stack_and_measure(); });
    EXPECT_TRUE(started);
    // 8 × 1024 × 1024 is 8,388,608 bytes, the size as measured from inside the thread.
    EXPECT_EQ(seen, 8u * 1024 * 1024);
}

TEST(ContextThread, ThatCannotStartReportsTheSystemErrorAndRunsNothing) {
    bool ran = false;
    // 2^60 bytes is more stack than any system can reserve, so the start must fail.
    auto started = platform::run_on_thread_with_stack(std::size_t{1} << 60, [&] { ran = true; });
    ASSERT_FALSE(started);
    // The error is a system message followed by " (os error N)".
    EXPECT_TRUE(std::regex_match(started.error(), std::regex(".+ \\(os error [0-9]+\\)")))
        << started.error();
    EXPECT_FALSE(ran);
}

TEST(ThreadName, IsMainOnTheMainThreadElseTheDescriptionOrUnnamed) {
    EXPECT_EQ(platform::current_thread_name(), "main");

    std::string unnamed;
    EXPECT_TRUE(platform::run_on_thread_with_stack(
        CONTEXT_THREAD_STACK_SIZE, [&] { unnamed = platform::current_thread_name(); }));
    // A thread given no description reads as "<unnamed>".
    EXPECT_EQ(unnamed, "<unnamed>");

    // The function type only serves the lookup; a null result means kernel32 lacks the function,
    // and the rest of the test is skipped.
    if (platform::windows::kernel32_function<void (*)()>("SetThreadDescription") == nullptr) {
        GTEST_SKIP() << "this system has no thread descriptions";
    }
    std::string named;
    EXPECT_TRUE(platform::run_on_thread_with_stack(CONTEXT_THREAD_STACK_SIZE, [&] {
        // The name is UTF-8 and must read back byte for byte.
        platform::set_current_thread_name("contexte \xc3\xa9t\xc3\xa9");
        named = platform::current_thread_name();
    }));
    EXPECT_EQ(named, "contexte \xc3\xa9t\xc3\xa9");
}

// STATUS_STACK_BUFFER_OVERRUN, what the fast-fail mechanism ends a process with.
constexpr DWORD FAST_FAIL_STATUS = 0xC0000409;

TEST(ProcessEnd, FatalStopWritesOneReportAndFastFails) {
    struct Case {
        std::string_view argument;
        const char* thread;
    };
    const Case cases[] = {
        {testing::FATAL_STOP_ON_MAIN_THREAD, "main"},
        {testing::FATAL_STOP_ON_CONTEXT_THREAD, "<unnamed>"},
        {testing::FATAL_STOP_ON_BLOCKING_THREAD, "velmorant-block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        testing::ChildRun run = run_this_program_with(c.argument);
        // std::hex prints the code in hexadecimal when the check fails.
        EXPECT_EQ(run.exit_code, FAST_FAIL_STATUS) << std::hex << run.exit_code;
        // Only the report, its lines ended as text on Windows: no second
        // one, no output of the main thread after the context thread stopped,
        // nothing from a crash handler.
        std::string report = std::string("thread '") + c.thread +
                             "' stopped at [^\r\n]*child_process\\.cpp:[0-9]+:[0-9]+:\r\n" +
                             testing::FATAL_STOP_MESSAGE + "\r\n";
        // regex_match must cover the whole of standard error, so any extra output fails the check.
        EXPECT_TRUE(std::regex_match(run.standard_error, std::regex(report))) << run.standard_error;
    }
}

TEST(ProcessEnd, ExitProcessEndsWithTheCodeAndRunsNoExitHandler) {
    testing::ChildRun run = run_this_program_with(testing::EXIT_PROCESS_WITH_42);
    EXPECT_EQ(run.exit_code, 42u);
    // Nothing at all was written to standard error before the process ended.
    EXPECT_EQ(run.standard_error, "");
}

}  // namespace
}  // namespace velmorant::platform
