#include "platform/https_client.hpp"

#include <curl/curl.h>

#include <mutex>

#include "platform/fatal_stop.hpp"
#include "platform/https_texts.hpp"
#include "platform/linux/curl_transfer.hpp"

namespace velmorant::platform {

namespace {

// Sets one option that this libcurl is known to support; a refusal means a
// libcurl built without TLS or HTTP, which the program cannot work with.
template <typename Value>
void set(CURL* easy, CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK) {
        VELMORANT_FATAL(std::string("libcurl option refused: ") + curl_easy_strerror(code));
    }
}

std::string user_agent() {
    return std::string("libcurl/") + curl_version_info(CURLVERSION_NOW)->version;
}

void set_connection(CURL* easy, const HttpsSettings& settings) {
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_PROTOCOLS_STR, "https");
    set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    set(easy, CURLOPT_MAXREDIRS, static_cast<long>(settings.max_redirects));
    // An empty proxy overrides every proxy variable of the environment.
    set(easy, CURLOPT_PROXY, "");
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    set(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.request_timeout.count()));
    set(easy, CURLOPT_USERAGENT, user_agent().c_str());
}

void set_tls(CURL* easy, const HttpsSettings& settings) {
    set(easy, CURLOPT_SSLVERSION,
        static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
            static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (settings.trusted_certificate_file) {
        set(easy, CURLOPT_CAINFO, settings.trusted_certificate_file->c_str());
        set(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
}

}  // namespace

// An easy handle set up for one request, not yet started.
class HttpsClient::Session {
  public:
    explicit Session(CURL* easy) : easy_(easy) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        curl_slist_free_all(headers_);
        if (easy_ != nullptr) {
            curl_easy_cleanup(easy_);
        }
    }

    // Starts the request; the transfer owns the handle from then on.
    std::unique_ptr<HttpsResponse::Transfer> start(
        const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
        for (const auto& [name, value] : headers) {
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
        }
        set(easy_, CURLOPT_HTTPHEADER, headers_);
        set(easy_, CURLOPT_URL, url.c_str());
        return std::make_unique<HttpsResponse::Transfer>(std::exchange(easy_, nullptr),
                                                         std::exchange(headers_, nullptr), url);
    }

  private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
};

Result<HttpsClient> HttpsClient::create(const HttpsSettings& settings) {
    static std::once_flag initialised;
    std::call_once(initialised, [] {
        if (const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            VELMORANT_FATAL(std::string("curl_global_init: ") + curl_easy_strerror(code));
        }
    });
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return fail("curl_easy_init failed");
    }
    set_connection(easy, settings);
    set_tls(easy, settings);
    return HttpsClient(std::make_unique<Session>(easy));
}

HttpsClient::HttpsClient(std::unique_ptr<Session> session) : session_(std::move(session)) {}
HttpsClient::HttpsClient(HttpsClient&&) noexcept = default;
HttpsClient& HttpsClient::operator=(HttpsClient&&) noexcept = default;
HttpsClient::~HttpsClient() = default;

Result<HttpsResponse> HttpsClient::get(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
    if (!session_) {
        VELMORANT_FATAL("an HTTPS client serves one request");
    }
    auto transfer = session_->start(url, headers);
    session_.reset();
    if (auto started = transfer->await_response(); !started) {
        return Failure{started.error()};
    }
    if (transfer->status() >= 400) {
        return fail(status_failure_text(transfer->final_url(), transfer->status(), url,
                                        transfer->redirect_count()));
    }
    return HttpsResponse(std::move(transfer));
}

HttpsResponse::HttpsResponse(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpsResponse::HttpsResponse(HttpsResponse&&) noexcept = default;
HttpsResponse& HttpsResponse::operator=(HttpsResponse&&) noexcept = default;
HttpsResponse::~HttpsResponse() = default;

int HttpsResponse::status() const {
    return transfer_->status();
}
const std::string& HttpsResponse::final_url() const {
    return transfer_->final_url();
}
unsigned HttpsResponse::redirect_count() const {
    return transfer_->redirect_count();
}
std::streambuf& HttpsResponse::body() {
    return *transfer_;
}
std::optional<BodyError> HttpsResponse::body_error() const {
    return transfer_->error();
}

}  // namespace velmorant::platform
