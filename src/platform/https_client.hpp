#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace velmorant::platform {

// Request headers: name and value, in the order they are sent.
using HttpsHeaders = std::vector<std::pair<std::string, std::string>>;

// How a client connects. Every client sends "Accept: */*" and a User-Agent
// of its own, asks for no compression, uses no proxy whatever the
// environment or the system says, speaks TLS 1.2 or 1.3 only, checks the
// server's chain and name and sends the name in the handshake, and follows
// redirects (statuses 301, 302, 303, 307 and 308 with a Location, resolved
// against the address that gave them) to https addresses only; a redirect
// whose Location headers differ is refused.
struct HttpsSettings {
    // Establishing the connection to the server.
    std::chrono::milliseconds connect_timeout{5000};
    // The whole request: from its start to the last byte of the body read.
    std::chrono::milliseconds request_timeout{120000};
    // Redirects followed; one more redirect response fails the request.
    unsigned max_redirects = 4;
    // Test builds only: the one certificate trusted, in place of the
    // system's trust store. Production builds never set it.
    std::optional<std::filesystem::path> trusted_certificate_file;
};

// Why the body could not be read to its end.
struct BodyError {
    // The whole-request deadline passed while the body was read.
    bool timed_out = false;
    std::string text;
};

// The final response of a request whose headers have arrived. Its body is
// read as a stream while it arrives; nothing of it is kept beyond what the
// reader has not taken yet. Discarding the response closes the connection.
class HttpsResponse {
  public:
    class Exchange;

    explicit HttpsResponse(std::unique_ptr<Exchange> exchange);
    HttpsResponse(HttpsResponse&&) noexcept;
    HttpsResponse& operator=(HttpsResponse&&) noexcept;
    ~HttpsResponse();

    int status() const;
    // The address that gave this response, after any redirects.
    const std::string& final_url() const;
    unsigned redirect_count() const;

    // The body. It ends early when reading fails; `body_error` then says why.
    std::streambuf& body();
    std::optional<BodyError> body_error() const;

  private:
    std::unique_ptr<Exchange> exchange_;
};

// One HTTPS client; it serves one request, and its connections live only
// as long as it does.
class HttpsClient {
  public:
    class Session;

    // Fails with the system's text when TLS cannot be set up.
    static Result<HttpsClient> create(const HttpsSettings& settings);

    HttpsClient(HttpsClient&&) noexcept;
    HttpsClient& operator=(HttpsClient&&) noexcept;
    ~HttpsClient();

    // GET `url` with `headers` besides the client's own. Waits for the
    // headers of the final response. Fails on any transport failure
    // ("{url}: {what failed}", the client's wording, the url being the
    // address whose request failed), on a redirect that is not followed, and
    // on a final status of 400 or above ("{final url}: status code {status}",
    // then " (redirected from {url})" when a redirect was followed).
    Result<HttpsResponse> get(const std::string& url, const HttpsHeaders& headers);

  private:
    explicit HttpsClient(std::unique_ptr<Session> session);

    std::unique_ptr<Session> session_;
};

}  // namespace velmorant::platform
