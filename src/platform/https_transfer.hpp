#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "platform/https_client.hpp"

namespace velmorant::platform {

using HttpsDeadline = std::chrono::steady_clock::time_point;

// What is left before `deadline`, 1 ms at the least: a system wait of 0
// would mean no limit.
std::chrono::milliseconds time_left(HttpsDeadline deadline);

// The response to one request, a redirect not followed, from the moment its
// headers are in: its status, its Location headers, and its body handed out
// as it arrives. Each system makes its own.
class HttpsTransfer : public std::streambuf {
  public:
    int status() const { return status_; }
    // Every Location value, without the white space around it, in the order
    // they came.
    const std::vector<std::string>& locations() const { return locations_; }
    // Why the body ended early, once it has.
    const std::optional<BodyError>& error() const { return error_; }

  protected:
    // Hands out what has arrived, waiting only while nothing has, so that a
    // reader sees each byte as soon as it is in.
    std::streamsize xsgetn(char* out, std::streamsize count) override;

    int status_ = 0;
    std::vector<std::string> locations_;
    std::optional<BodyError> error_;
};

// A client's system side: it makes single requests with the client's
// settings; following redirects is the portable client's part.
class HttpsClient::Session {
  public:
    explicit Session(const HttpsSettings& settings) : settings_(settings) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    virtual ~Session() = default;

    // Each system's own. Fails with the system's text when TLS cannot be
    // set up.
    static Result<std::unique_ptr<Session>> open(const HttpsSettings& settings);

    // GETs `url` with `headers` besides the client's own and waits for the
    // response's headers, until `deadline` at the latest. Fails with
    // "{url}: {what failed}" in the system's wording.
    virtual Result<std::unique_ptr<HttpsTransfer>> send(const std::string& url,
                                                        const HttpsHeaders& headers,
                                                        HttpsDeadline deadline) = 0;

    const HttpsSettings& settings() const { return settings_; }

  private:
    HttpsSettings settings_;
};

}  // namespace velmorant::platform
