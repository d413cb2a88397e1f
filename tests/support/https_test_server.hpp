#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace velmorant::testing {

// The loopback HTTPS server of https_test_server.py, started for one test
// and stopped with it. It serves the files of a private folder of its own
// (see the script for its paths) with the test server's self-signed
// certificate for 127.0.0.1.
class HttpsTestServer {
  public:
    HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;
    ~HttpsTestServer();

    // "127.0.0.1:{port}"
    std::string host() const;
    // "https://127.0.0.1:{port}{path}"
    std::string url(std::string_view path) const;
    // A port that accepts connections and never answers on them.
    int silent_port() const { return silent_port_; }
    // Puts `bytes` in the served folder as `name`.
    void put(const std::string& name, std::string_view bytes) const;

    static std::filesystem::path certificate();

  private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int silent_port_ = 0;
};

}  // namespace velmorant::testing
