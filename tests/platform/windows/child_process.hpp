#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace velmorant::testing {

// What this test program does when started with one of these arguments,
// instead of running the tests: a stop that a test watches from outside.
inline constexpr std::string_view FATAL_STOP_ON_MAIN_THREAD = "--fatal-stop";
inline constexpr std::string_view FATAL_STOP_ON_CONTEXT_THREAD = "--fatal-stop-on-context-thread";
inline constexpr std::string_view FATAL_STOP_ON_BLOCKING_THREAD = "--fatal-stop-on-blocking-thread";
// Ends through exit_process with 42, after registering an exit handler.
inline constexpr std::string_view EXIT_PROCESS_WITH_42 = "--exit-process-42";
// Launches the installer that the variable VELMORANT_TEST_INSTALLER names
// as the update does; ends with 99 if the launch returns.
inline constexpr std::string_view LAUNCH_INSTALLER = "--launch-installer";
inline constexpr DWORD LAUNCH_RETURNED = 99;
// Installs the release that VELMORANT_TEST_RELEASE_URL, _SIZE and _SHA256
// name, version 0.4.0, as install_update does on a blocking thread; ends
// with 98, its failure text on standard error, if the installation returns.
inline constexpr std::string_view INSTALL_UPDATE = "--install-update";
inline constexpr DWORD INSTALL_RETURNED = 98;
inline constexpr const char* FATAL_STOP_MESSAGE = "broken invariant in a child";
// Written by the main thread if it went on after the context thread's stop.
inline constexpr const char* MAIN_THREAD_RESUMED = "main thread resumed";

// Plays the part that `argument` names, never returning; returns at once for
// any other argument.
void act_as_child(std::string_view argument);

// The path of this test program.
std::wstring this_program();

struct ChildRun {
    DWORD exit_code = 0;
    std::string standard_error;
};

// Runs this test program again with `argument` and waits for it to end; its
// standard error goes to a file, read back afterwards.
ChildRun run_this_program_with(std::string_view argument);

}  // namespace velmorant::testing
