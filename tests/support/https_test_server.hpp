#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmorant::testing {

// The loopback HTTPS server of https_test_server.py (see the script for its
// paths), serving the files of a private folder of its own. On Linux it is
// started for one test and stopped with it, with the test server's
// self-signed certificate for 127.0.0.1. Under Wine, CTest starts it around
// the test program (--run) with a certificate for localhost, which WinHTTP
// checks, and this class trusts that certificate in the test's Wine prefix.

class HttpsTestServer {
  public:
    HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;
    ~HttpsTestServer();

    // Whether the server runs; under Wine, only where CTest started it.
    bool available() const { return port_ != 0; }
    // "{loopback name}:{port}"
    std::string host() const;
    // "https://{host}{path}"
    std::string url(std::string_view path) const;
    // A port that accepts connections and never answers on them.
    int silent_port() const { return silent_port_; }
    // Puts `bytes` in the served folder as `name`.
    void put(const std::string& name, std::string_view bytes) const;

    // The certificate that clients must trust in place of the system's
    // store; none under Wine, where the system's store trusts it.
    static std::optional<std::filesystem::path> certificate();

  private:
    std::filesystem::path folder_;
    int pid_ = -1;
    int port_ = 0;
    int silent_port_ = 0;
};

}  // namespace velmorant::testing
