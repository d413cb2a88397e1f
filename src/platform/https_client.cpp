#include "platform/https_client.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/fatal_stop.hpp"
#include "platform/https_texts.hpp"
#include "platform/https_transfer.hpp"
#include "url/parser.hpp"

namespace velmorant::platform {

namespace {

// The statuses that web browsers follow; 300, 304 and the others stay final
// whatever Location they carry.
bool is_redirect(int status) {
    constexpr std::array<int, 5> REDIRECTS = {301, 302, 303, 307, 308};
    return std::find(REDIRECTS.begin(), REDIRECTS.end(), status) != REDIRECTS.end();
}

// Where a redirect answered at `current` leads: its `location` resolved
// against `current`, without the fragment, which no request carries. Only
// https addresses are followed.
Result<std::string> redirect_target(const std::string& current, const std::string& location) {
    const url::ParsedUrl target = url::parse_url(current).and_then(
        [&](const url::Url& base) { return url::parse_url(location, base); });
    if (!target) {
        return fail(invalid_redirect_text(current, location));
    }
    url::Url address = *target;
    address.fragment.reset();
    if (address.scheme != "https") {
        return fail(refused_redirect_text(current, address.href()));
    }
    return address.href();
}

// The one address that a redirect answered at `current` names. Its Location
// may come twice with the same value; values that differ are refused, since
// systems disagree on which one counts (libcurl's headers give the last,
// WinHTTP's the first) and the client must not guess.
Result<std::string> redirect_location(const std::string& current,
                                      const std::vector<std::string>& locations) {
    std::vector<std::string> distinct;
    for (const std::string& location : locations) {
        if (std::find(distinct.begin(), distinct.end(), location) == distinct.end()) {
            distinct.push_back(location);
        }
    }
    if (distinct.size() > 1) {
        return fail(differing_locations_text(current, distinct));
    }
    return distinct.front();
}

}  // namespace

// The final response, with the client's system side that it still needs.
class HttpsResponse::Exchange {
  public:
    Exchange(std::unique_ptr<HttpsClient::Session> session, std::unique_ptr<HttpsTransfer> transfer,
             std::string final_url, unsigned redirects)
        : session_(std::move(session)),
          transfer_(std::move(transfer)),
          final_url_(std::move(final_url)),
          redirects_(redirects) {}

    HttpsTransfer& transfer() { return *transfer_; }
    const HttpsTransfer& transfer() const { return *transfer_; }
    const std::string& final_url() const { return final_url_; }
    unsigned redirects() const { return redirects_; }

  private:
    // Declared first, so that it outlives the transfer.
    std::unique_ptr<HttpsClient::Session> session_;
    std::unique_ptr<HttpsTransfer> transfer_;
    std::string final_url_;
    unsigned redirects_;
};

Result<HttpsClient> HttpsClient::create(const HttpsSettings& settings) {
    return Session::open(settings).transform(
        [](std::unique_ptr<Session> session) { return HttpsClient(std::move(session)); });
}

HttpsClient::HttpsClient(std::unique_ptr<Session> session) : session_(std::move(session)) {}
HttpsClient::HttpsClient(HttpsClient&&) noexcept = default;
HttpsClient& HttpsClient::operator=(HttpsClient&&) noexcept = default;
HttpsClient::~HttpsClient() = default;

Result<HttpsResponse> HttpsClient::get(const std::string& url, const HttpsHeaders& headers) {
    if (!session_) {
        VELMORANT_FATAL("an HTTPS client serves one request");
    }
    std::unique_ptr<Session> session = std::move(session_);
    const HttpsSettings& settings = session->settings();
    const HttpsDeadline deadline = std::chrono::steady_clock::now() + settings.request_timeout;
    std::string current = url;
    for (unsigned redirects = 0;; ++redirects) {
        auto transfer = session->send(current, headers, deadline);
        if (!transfer) {
            return Failure{transfer.error()};
        }
        const int status = (*transfer)->status();
        const std::vector<std::string>& locations = (*transfer)->locations();
        if (!is_redirect(status) || locations.empty()) {
            if (status >= 400) {
                return fail(status_failure_text(current, status, url, redirects));
            }
            return HttpsResponse(std::make_unique<HttpsResponse::Exchange>(
                std::move(session), std::move(*transfer), std::move(current), redirects));
        }
        if (redirects == settings.max_redirects) {
            return fail(too_many_redirects_text(current, redirects));
        }
        auto next =
            redirect_location(current, locations).and_then([&](const std::string& location) {
                return redirect_target(current, location);
            });
        if (!next) {
            return Failure{next.error()};
        }
        current = std::move(*next);
    }
}

HttpsResponse::HttpsResponse(std::unique_ptr<Exchange> exchange) : exchange_(std::move(exchange)) {}
HttpsResponse::HttpsResponse(HttpsResponse&&) noexcept = default;
HttpsResponse& HttpsResponse::operator=(HttpsResponse&&) noexcept = default;
HttpsResponse::~HttpsResponse() = default;

int HttpsResponse::status() const {
    return exchange_->transfer().status();
}
const std::string& HttpsResponse::final_url() const {
    return exchange_->final_url();
}
unsigned HttpsResponse::redirect_count() const {
    return exchange_->redirects();
}
std::streambuf& HttpsResponse::body() {
    return exchange_->transfer();
}
std::optional<BodyError> HttpsResponse::body_error() const {
    return exchange_->transfer().error();
}

}  // namespace velmorant::platform
