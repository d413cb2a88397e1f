/*
 * Implements the Linux https session on libcurl. Each send builds a fresh easy handle with one
 * request's options, hands it and its header list to a CurlTransfer, and returns once the response
 * headers are in. Options go through set, which stops the program on a refusal. Session::open
 * initialises libcurl once per process, then makes a session.
 */
#include "platform/https_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/fatal_stop.hpp"
#include "platform/https_transfer.hpp"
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

long milliseconds(std::chrono::milliseconds span) {
    // libcurl reads a timeout of 0 as none, so a span of 0 ms or less becomes 1.
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(1, span.count()));
}

// Redirects are the portable client's to follow; each request is one.
void set_connection(CURL* easy, const HttpsSettings& settings, HttpsDeadline deadline) {
    // Both timeouts come from the time left at the request: with 30 s to the deadline and a 10 s
    // connect_timeout, connecting gets 10 s and the whole transfer 30 s.
    const std::chrono::milliseconds left = time_left(deadline);
    set(easy, CURLOPT_NOSIGNAL, 1L);
    set(easy, CURLOPT_PROTOCOLS_STR, "https");
    set(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy overrides every proxy variable of the environment.
    set(easy, CURLOPT_PROXY, "");
    set(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(std::min(settings.connect_timeout, left)));
    set(easy, CURLOPT_TIMEOUT_MS, milliseconds(left));
    set(easy, CURLOPT_USERAGENT, user_agent().c_str());
}

void set_tls(CURL* easy, const HttpsSettings& settings) {
    set(easy, CURLOPT_SSLVERSION,
        static_cast<long>(CURL_SSLVERSION_TLSv1_2) |
            static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_3));
    set(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A given certificate file replaces the default trust; unsetting the certificate folder leaves
    // only that file's authorities.
    if (settings.trusted_certificate_file) {
        set(easy, CURLOPT_CAINFO, settings.trusted_certificate_file->c_str());
        set(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
}

curl_slist* header_list(const HttpsHeaders& headers) {
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    return list;
}

class CurlSession : public HttpsClient::Session {
  public:
    using Session::Session;

    Result<std::unique_ptr<HttpsTransfer>> send(const std::string& url, const HttpsHeaders& headers,
                                                HttpsDeadline deadline) override {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            return fail(url + ": curl_easy_init failed");
        }
        curl_slist* list = header_list(headers);
        set_connection(easy, settings(), deadline);
        set_tls(easy, settings());
        set(easy, CURLOPT_HTTPHEADER, list);
        set(easy, CURLOPT_URL, url.c_str());
        // The transfer owns easy and list from here, so its destructor frees them whether or not
        // the wait succeeds.
        auto transfer = std::make_unique<CurlTransfer>(easy, list, url);
        return transfer->await_response().transform(
            [&] { return std::unique_ptr<HttpsTransfer>(std::move(transfer)); });
    }
};

}  // namespace

Result<std::unique_ptr<HttpsClient::Session>> HttpsClient::Session::open(
    const HttpsSettings& settings) {
    static std::once_flag initialised;
    std::call_once(initialised, [] {
        if (const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            VELMORANT_FATAL(std::string("curl_global_init: ") + curl_easy_strerror(code));
        }
    });
    return std::unique_ptr<Session>(std::make_unique<CurlSession>(settings));
}

}  // namespace velmorant::platform
