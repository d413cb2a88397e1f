/*
 * Runs the Python HTTPS test server as a child process for as long as a HttpsTestServer lives, and
 * gives it the certificate, the key and a new temporary folder to serve. The child's standard
 * output is a pipe. The constructor reads two port numbers from it: the served port and the silent
 * one. port_ stays 0 when that read fails, which is what available() reports. put writes files
 * into the served folder, host and url build addresses from port_, and the destructor stops and
 * reaps the child before it removes the folder.
 */
#include "support/https_test_server.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

extern char** environ;

namespace velmorant::testing {

namespace {

// mkdtemp replaces the trailing XXXXXX in place, so the returned path names the folder it created;
// on failure the test is marked failed and the unchanged pattern comes back.
std::filesystem::path make_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "https-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
    }
    return pattern;
}

}  // namespace

HttpsTestServer::HttpsTestServer() : folder_(make_folder()) {
    int out[2];
    if (pipe(out) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipe's write end becomes the child's stdout, and the child does not keep the read end
    // open.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = VELMORANT_TEST_SUPPORT "/https_test_server.py";
    const std::string cert = VELMORANT_TEST_SERVER_CERT;
    const std::string key = VELMORANT_TEST_SERVER_KEY;
    const std::string folder = folder_.string();
    std::vector<char*> argv{const_cast<char*>("python3"),      const_cast<char*>(script.c_str()),
                            const_cast<char*>(cert.c_str()),   const_cast<char*>(key.c_str()),
                            const_cast<char*>(folder.c_str()), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's copy of the write end lets fscanf see end of file once the child closes
    // its stdout, rather than wait for a writer that never writes.
    close(out[1]);
    if (spawned != 0) {
        pid_ = -1;
        ADD_FAILURE() << "python3 could not start";
    }
    FILE* ports = fdopen(out[0], "r");
    // The script prints both ports as decimal integers separated by whitespace, for example "4431
    // 4432".
    if (std::fscanf(ports, "%d %d", &port_, &silent_port_) != 2) {
        ADD_FAILURE() << "the HTTPS test server did not start";
    }
    std::fclose(ports);
}

HttpsTestServer::~HttpsTestServer() {
    // pid_ is -1 when spawning failed, so no signal is sent in that case.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the child, so it has exited before the folder it serves is removed.
        waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
}

std::string HttpsTestServer::host() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string HttpsTestServer::url(std::string_view path) const {
    return "https://" + host() + std::string(path);
}

void HttpsTestServer::put(const std::string& name, std::string_view bytes) const {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when put returns; an existing file of that name is overwritten.
    std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), bytes.size());
}

std::optional<std::filesystem::path> HttpsTestServer::certificate() {
    return VELMORANT_TEST_SERVER_CERT;
}

}  // namespace velmorant::testing
