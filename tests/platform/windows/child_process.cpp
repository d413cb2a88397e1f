/*
 * Lets the test program run itself again as a child that plays one scripted part, so a test can
 * watch from outside a stop or exit that would end its own process. run_this_program_with starts
 * this same executable with one argument, sends the child's standard output and error to one
 * inheritable file in a scratch folder, waits for the child to end, and returns its exit code and
 * the file's text. In the child, act_as_child matches that argument and runs the part: a fatal
 * stop on the main, context or blocking thread, an installer launch, an update installation, or an
 * exit with 42. The blocking-pool parts leave the main thread asleep forever, so only the pool
 * thread can end the process.
 */
#include "windows/child_process.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/run_with_builder.hpp"
#include "platform/fatal_stop.hpp"
#include "platform/thread.hpp"
#include "runtime/task_runtime.hpp"
#include "support/read_file.hpp"
#include "support/scratch_folder.hpp"
#include "updater/install_update.hpp"
#include "updater/installer_launch.hpp"

namespace velmorant::testing {

// Asks for the path of the running executable (the null module) in a MAX_PATH buffer, then trims
// the string to the length returned.
std::wstring this_program() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

namespace {

// As start-up builds the context: the main thread waits for the context
// thread and would go on afterwards.
[[noreturn]] void stop_on_context_thread() {
    // The thread's result is dropped. If the fatal stop ends the process, nothing after this runs,
    // so the resumed text on standard error tells the test that the main thread went on.
    static_cast<void>(platform::run_on_thread_with_stack(
        CONTEXT_THREAD_STACK_SIZE, [] { platform::fatal_stop(FATAL_STOP_MESSAGE); }));
    std::fputs(MAIN_THREAD_RESUMED, stderr);
    std::fflush(stderr);
    platform::exit_process(0);
}

// As a command's body stops on the task runtime's blocking pool.
[[noreturn]] void stop_on_blocking_thread() {
    // The second callable is an empty completion; the body stops the process from the pool thread.
    runtime::TaskRuntime::instance().spawn_blocking(
        [] { platform::fatal_stop(FATAL_STOP_MESSAGE); }, [] {});
    // The main thread never wakes, so only the blocking thread's stop can end the child.
    Sleep(INFINITE);
    platform::exit_process(0);
}

// As the update starts its installer, on a blocking thread.
[[noreturn]] void launch_installer() {
    std::wstring installer(MAX_PATH, L'\0');
    // GetEnvironmentVariableW returns the count of characters copied, so the string is cut to the
    // path; an unset variable gives 0 and an empty path.
    installer.resize(
        GetEnvironmentVariableW(L"VELMORANT_TEST_INSTALLER", installer.data(), MAX_PATH));
    runtime::TaskRuntime::instance().spawn_blocking(
        [installer] {
            static_cast<void>(updater::launch_installer(installer));
            // A launch that ends the process gives status 0; exit code 99 shows the launch
            // returned instead, which is what the test for a missing installer expects.
            platform::exit_process(static_cast<int>(LAUNCH_RETURNED));
        },
        [] {});
    Sleep(INFINITE);
    platform::exit_process(0);
}

// An unset variable gives an empty string rather than a null pointer.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// As install_update runs its body on a blocking thread.
[[noreturn]] void install_update() {
    auto state = std::make_shared<updater::PendingUpdate>();
    // The version is fixed at 0.4.0; the address, digest and size come from variables the test
    // sets, and the last two fields stay empty.
    state->release = updater::Release{"0.4.0",
                                      variable("VELMORANT_TEST_RELEASE_URL"),
                                      variable("VELMORANT_TEST_RELEASE_SHA256"),
                                      std::stoull(variable("VELMORANT_TEST_RELEASE_SIZE")),
                                      std::nullopt,
                                      std::nullopt};
    runtime::TaskRuntime::instance().spawn_blocking(
        [state] {
            // Only a returned result reaches the next lines. It is read as a failure and its text
            // is written before the exit with 98.
            const Result<void> installed = updater::install_pending_update(state, std::nullopt);
            std::fputs(installed.error().c_str(), stderr);
            std::fflush(stderr);
            platform::exit_process(static_cast<int>(INSTALL_RETURNED));
        },
        [] {});
    Sleep(INFINITE);
    platform::exit_process(0);
}

}  // namespace

// Tests the parts in turn. Each local part is noreturn, so at most one runs. An unknown argument
// falls through, and the program goes on to its tests.
void act_as_child(std::string_view argument) {
    if (argument == FATAL_STOP_ON_MAIN_THREAD) {
        platform::fatal_stop(FATAL_STOP_MESSAGE);
    }
    if (argument == FATAL_STOP_ON_CONTEXT_THREAD) {
        stop_on_context_thread();
    }
    if (argument == FATAL_STOP_ON_BLOCKING_THREAD) {
        stop_on_blocking_thread();
    }
    if (argument == LAUNCH_INSTALLER) {
        launch_installer();
    }
    if (argument == INSTALL_UPDATE) {
        install_update();
    }
    if (argument == EXIT_PROCESS_WITH_42) {
        // The handler is registered before exit_process, so the child's standard error shows
        // whether exit handlers ran on that path.
        std::atexit([] { std::fputs("exit handler ran", stderr); });
        platform::exit_process(42);
    }
}

ChildRun run_this_program_with(std::string_view argument) {
    ScratchFolder scratch;
    const auto error_file = scratch.path() / "stderr.txt";
    // Inheritable, because the child is started with handle inheritance on and must write to this
    // same file.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // FILE_SHARE_READ lets the file be read by name afterwards; CREATE_ALWAYS truncates any file
    // of that name.
    HANDLE error = CreateFileW(error_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(error, INVALID_HANDLE_VALUE);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Output and error both go to the one file; the zeroed standard input handle stays null.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = error;
    startup.hStdError = error;
    const std::wstring program = this_program();
    // The program path is quoted so that spaces stay inside one argument, and the argument is
    // widened through filesystem::path; for example --fatal-stop gives "<program>" --fatal-stop.
    std::wstring command_line =
        L"\"" + program + L"\" " + std::filesystem::path(std::string(argument)).wstring();
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                  nullptr, nullptr, &startup, &process);
    // The error is read at once, before CloseHandle can change the last error.
    DWORD start_error = GetLastError();
    // The parent's copy of the handle is closed whether or not the start worked; a started child
    // holds its own inherited copy.
    CloseHandle(error);
    ChildRun run;
    if (!started) {
        ADD_FAILURE() << "CreateProcessW failed with " << start_error;
        // On a failed start, the run has exit code 0 and empty standard error, next to the added
        // test failure.
        return run;
    }
    // The file is read only after the child has ended and released its copy of the handle.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.standard_error = file_contents(error_file);
    return run;
}

}  // namespace velmorant::testing
