#include "platform/linux/curl_transfer.hpp"

#include <strings.h>

#include <string_view>
#include <utility>

#include "platform/fatal_stop.hpp"
#include "platform/https_texts.hpp"

namespace velmorant::platform {

namespace {

// Unread body bytes above which the transfer pauses.
constexpr std::size_t kHeldLimit = 64 * 1024;
// Longest single wait for the socket; libcurl shortens it to its own timers.
constexpr int kPollMilliseconds = 1000;

// The multi interface fails only on misuse or exhausted memory.
void check(CURLMcode code) {
    if (code != CURLM_OK) {
        VELMORANT_FATAL(std::string("libcurl multi interface: ") + curl_multi_strerror(code));
    }
}

}  // namespace

HttpsResponse::Transfer::Transfer(CURL* easy, curl_slist* headers, std::string url)
    : multi_(curl_multi_init()), easy_(easy), headers_(headers), url_(std::move(url)) {
    if (multi_ == nullptr) {
        VELMORANT_FATAL("curl_multi_init failed");
    }
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_data);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_multi_add_handle(multi_, easy_);
}

HttpsResponse::Transfer::~Transfer() {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
}

size_t HttpsResponse::Transfer::on_data(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    if (transfer->pending_.size() >= kHeldLimit) {
        transfer->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer->pending_.append(data, size * count);
    return size * count;
}

size_t HttpsResponse::Transfer::on_header(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer->saw_location_ = false;
        transfer->final_headers_ = false;
    } else if (line.size() > 9 && strncasecmp(line.data(), "location:", 9) == 0) {
        transfer->saw_location_ = true;
    } else if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(transfer->easy_, CURLINFO_RESPONSE_CODE, &status);
        const bool redirect = status >= 300 && status < 400 && transfer->saw_location_;
        transfer->final_headers_ = status >= 200 && !redirect;
    }
    return size * count;
}

void HttpsResponse::Transfer::drive() {
    int running = 0;
    check(curl_multi_perform(multi_, &running));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            finish(message->data.result);
        }
    }
}

void HttpsResponse::Transfer::wait() {
    check(curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr));
}

void HttpsResponse::Transfer::finish(CURLcode code) {
    done_ = true;
    read_response_info();
    if (code == CURLE_OK) {
        return;
    }
    if (code == CURLE_UNSUPPORTED_PROTOCOL && redirect_count_ > 0) {
        // The target of the refused redirect is where libcurl stopped.
        error_ = BodyError{false, refused_redirect_text(url_, final_url_)};
        return;
    }
    std::string text = final_url_ + ": " + curl_easy_strerror(code);
    if (error_buffer_[0] != '\0') {
        text += std::string(": ") + error_buffer_;
    }
    error_ = BodyError{code == CURLE_OPERATION_TIMEDOUT, std::move(text)};
}

void HttpsResponse::Transfer::read_response_info() {
    long status = 0;
    long redirects = 0;
    const char* url = nullptr;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy_, CURLINFO_REDIRECT_COUNT, &redirects);
    curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &url);
    status_ = static_cast<int>(status);
    redirect_count_ = static_cast<unsigned>(redirects);
    final_url_ = url != nullptr ? url : "";
}

Result<void> HttpsResponse::Transfer::await_response() {
    for (drive(); !done_ && !final_headers_; drive()) {
        wait();
    }
    if (!done_) {
        read_response_info();
    }
    if (error_ && !final_headers_) {
        return fail(error_->text);
    }
    return {};
}

HttpsResponse::Transfer::int_type HttpsResponse::Transfer::underflow() {
    if (paused_) {
        paused_ = false;
        curl_easy_pause(easy_, CURLPAUSE_CONT);
    }
    for (drive(); pending_.empty() && !done_; drive()) {
        wait();
    }
    if (pending_.empty()) {
        return traits_type::eof();
    }
    handed_out_.swap(pending_);
    pending_.clear();
    setg(handed_out_.data(), handed_out_.data(), handed_out_.data() + handed_out_.size());
    return traits_type::to_int_type(handed_out_.front());
}

}  // namespace velmorant::platform
