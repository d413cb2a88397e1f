/*
 * Drives one libcurl easy handle through a private multi handle on the calling thread, turning its
 * header and body callbacks into the HttpsTransfer state and stream buffer. Header lines update
 * the status and the Location list, and body bytes collect in pending_ until underflow swaps them
 * into handed_out_ for the reader. await_response must run first, to get past the headers;
 * underflow then keeps driving the transfer, and it resumes a transfer that on_data paused at
 * HELD_LIMIT unread bytes. finish records the end and, on failure, the error text.
 */
#include "platform/linux/curl_transfer.hpp"

#include <strings.h>

#include <string_view>
#include <utility>

#include "platform/fatal_stop.hpp"

namespace velmorant::platform {

namespace {

// Unread body bytes above which the transfer pauses.
constexpr std::size_t HELD_LIMIT = 64 * 1024;
// Longest single wait for the socket; libcurl shortens it to its own timers.
constexpr int POLL_MILLISECONDS = 1000;

// A header's value without the white space around it.
std::string trimmed(std::string_view value) {
    constexpr std::string_view SPACE = " \t\r\n";
    const std::size_t first = value.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    // Keeps the first to the last non-space character: "\t/next \r\n" gives "/next", and an
    // all-space value gives an empty string.
    return std::string(value.substr(first, value.find_last_not_of(SPACE) - first + 1));
}

// The multi interface fails only on misuse or exhausted memory.
void check(CURLMcode code) {
    if (code != CURLM_OK) {
        VELMORANT_FATAL(std::string("libcurl multi interface: ") + curl_multi_strerror(code));
    }
}

}  // namespace

CurlTransfer::CurlTransfer(CURL* easy, curl_slist* headers, std::string url)
    : multi_(curl_multi_init()), easy_(easy), headers_(headers), url_(std::move(url)) {
    if (multi_ == nullptr) {
        VELMORANT_FATAL("curl_multi_init failed");
    }
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::on_data);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::on_header);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_multi_add_handle(multi_, easy_);
}

CurlTransfer::~CurlTransfer() {
    curl_multi_remove_handle(multi_, easy_);
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headers_);
}

size_t CurlTransfer::on_data(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    // The check comes before appending, so pending_ can pass HELD_LIMIT by one callback's data; a
    // paused chunk is kept by libcurl and offered again after underflow calls curl_easy_pause with
    // CURLPAUSE_CONT.
    if (transfer->pending_.size() >= HELD_LIMIT) {
        transfer->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer->pending_.append(data, size * count);
    return size * count;
}

size_t CurlTransfer::on_header(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlTransfer*>(self)->take_header(std::string_view(data, size * count));
    return size * count;
}

void CurlTransfer::take_header(std::string_view line) {
    // A status line starts every response, informational ones included, so the Location values and
    // completeness of an earlier response are dropped.
    if (line.starts_with("HTTP/")) {
        locations_.clear();
        headers_done_ = false;
    } else if (line.size() > 9 && strncasecmp(line.data(), "location:", 9) == 0) {
        locations_.push_back(trimmed(line.substr(9)));
    } else if (line == "\r\n" || line == "\n") {
        long status = 0;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        status_ = static_cast<int>(status);
        // A 1xx response is followed by another, so only a status of 200 or more marks the headers
        // as final.
        headers_done_ = status >= 200;
    }
}

void CurlTransfer::drive() {
    int running = 0;
    check(curl_multi_perform(multi_, &running));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            finish(message->data.result);
        }
    }
}

void CurlTransfer::wait() {
    check(curl_multi_poll(multi_, nullptr, 0, POLL_MILLISECONDS, nullptr));
}

void CurlTransfer::finish(CURLcode code) {
    done_ = true;
    if (code == CURLE_OK) {
        return;
    }
    std::string text = url_ + ": " + curl_easy_strerror(code);
    if (error_buffer_[0] != '\0') {
        text += std::string(": ") + error_buffer_;
    }
    error_ = BodyError{code == CURLE_OPERATION_TIMEDOUT, std::move(text)};
}

Result<void> CurlTransfer::await_response() {
    // Stops at the final headers or at the transfer's end, whichever comes first; an error after
    // the headers is not returned here but is left for error() to report.
    for (drive(); !done_ && !headers_done_; drive()) {
        wait();
    }
    if (error_ && !headers_done_) {
        return fail(error_->text);
    }
    return {};
}

CurlTransfer::int_type CurlTransfer::underflow() {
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
    // Swapping gives the reader the pending bytes without copying; pending_ then holds the old
    // handed-out bytes, which the clear discards.
    handed_out_.swap(pending_);
    pending_.clear();
    setg(handed_out_.data(), handed_out_.data(), handed_out_.data() + handed_out_.size());
    return traits_type::to_int_type(handed_out_.front());
}

}  // namespace velmorant::platform
