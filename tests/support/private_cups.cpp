/*
 * Runs the private CUPS harness script as a single python3 child for the whole process, reached
 * through the singleton shared(). The constructor passes the jobs folder, the default queue, the
 * rejecting queue and every queue name. It then reads one JSON line from the child's stdout and
 * exports its "server" value as CUPS_SERVER. The child's stdin stays open as harness_input_; the
 * destructor closes it, waits for the child to exit and removes the jobs folder. Each queue's jobs
 * show up as numbered .bin files in a subfolder named by the queue's index in queues_, which
 * jobs_now reads and jobs polls for.
 */
#include "support/private_cups.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "json/reader.hpp"
#include "support/read_file.hpp"

extern char** environ;

namespace velmorant::testing {

namespace {

namespace fs = std::filesystem;

// jobs waits at most this long for the expected count.
constexpr auto WAIT = std::chrono::seconds(60);

// Reads one byte at a time so that nothing past the newline is consumed; the newline is left out,
// and the line ends early at end of file or on an error.
std::string read_line(int fd) {
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    return line;
}

// directory_iterator throws if the folder does not exist yet; only .bin entries count as jobs.
std::size_t files_in(const std::string& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().extension() == ".bin" ? 1 : 0;
    }
    return count;
}

}  // namespace

// A function-local static starts the harness on the first call, even from several threads at once,
// and is destroyed at process exit.
PrivateCups& PrivateCups::shared() {
    static PrivateCups cups;
    return cups;
}

// The order of queues_ fixes each queue's sink folder number: zebra 0, EPSON 1, SCREEN 2, GREEK 3,
// REFUSING 4.
PrivateCups::PrivateCups() : queues_{ZEBRA, EPSON, SCREEN, GREEK, REFUSING} {
    char folder[] = "/tmp/velmorant-cups-jobs-XXXXXX";
    jobs_folder_ = mkdtemp(folder);
    std::vector<std::string> arguments = {
        "python3", VELMORANT_PRIVATE_CUPS, "--jobs", jobs_folder_, "--default",
        ZEBRA,     "--rejecting",          REFUSING};
    for (const auto& queue : queues_) {
        // Each queue goes in as a "--queue name" pair.
        arguments.insert(arguments.end(), {"--queue", queue});
    }
    std::vector<char*> argv;
    // argv points into the strings of arguments, which outlive the spawn.
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int input[2];
    int output[2];
    // O_CLOEXEC keeps the original pipe descriptors out of the child; the dup2 copies on stdin and
    // stdout do not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for the CUPS harness");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned = posix_spawnp(&harness_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends and keeps input[1] as the harness's stdin for as long as
    // this object lives.
    close(input[0]);
    close(output[1]);
    harness_input_ = input[1];
    // When spawning failed, ready is empty, and the JSON check below rejects it.
    const std::string ready = spawned == 0 ? read_line(output[0]) : "";
    close(output[0]);
    auto answer = json::read(ready);
    if (!answer || !answer->is_object() || answer->find("server") == nullptr) {
        throw std::runtime_error("the CUPS harness did not start: " + ready);
    }
    // Overwrites any CUPS_SERVER already set, so later CUPS calls in this process reach the
    // private server.
    setenv("CUPS_SERVER", answer->find("server")->as_string().c_str(), 1);
}

PrivateCups::~PrivateCups() {
    // Closing the harness's stdin gives it end of file; waitpid then blocks until it exits.
    close(harness_input_);
    int status = 0;
    waitpid(harness_, &status, 0);
    fs::remove_all(jobs_folder_);
}

std::string PrivateCups::sink_folder(const std::string& queue) const {
    const auto found = std::find(queues_.begin(), queues_.end(), queue);
    // A queue that is not in queues_ gives index 5, one past the last.
    return jobs_folder_ + "/" + std::to_string(found - queues_.begin());
}

std::vector<std::vector<std::uint8_t>> PrivateCups::jobs_now(const std::string& queue) const {
    const std::string folder = sink_folder(queue);
    std::vector<std::vector<std::uint8_t>> jobs;
    // Reads 0.bin through (count-1).bin, so the jobs come back in their numbered order.
    for (std::size_t n = 0, count = files_in(folder); n < count; ++n) {
        jobs.push_back(read_file(folder + "/" + std::to_string(n) + ".bin"));
    }
    return jobs;
}

std::vector<std::vector<std::uint8_t>> PrivateCups::jobs(const std::string& queue,
                                                         std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + WAIT;
    // Polls every 20 ms until count files exist or WAIT has passed.
    while (files_in(sink_folder(queue)) < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    auto received = jobs_now(queue);
    // A shortfall fails the test, but what did arrive is still returned.
    EXPECT_GE(received.size(), count) << "jobs on " << queue;
    return received;
}

}  // namespace velmorant::testing
