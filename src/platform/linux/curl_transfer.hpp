#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

#include "platform/https_transfer.hpp"

namespace velmorant::platform {

// One libcurl request, a redirect not followed, driven through the multi
// interface on the calling thread, its body handed out as a stream buffer
// as it arrives. At most about one chunk of the body is held: once that much
// waits unread, the transfer pauses until the reader has taken it.
class CurlTransfer : public HttpsTransfer {
  public:
    // Takes the `easy` handle, set up for `url`, and the header list that it
    // uses, and starts it.
    CurlTransfer(CURL* easy, curl_slist* headers, std::string url);
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;
    ~CurlTransfer() override;

    // Drives the transfer until the response's headers have arrived. Fails
    // with the transfer's error text when they never do.
    Result<void> await_response();

  protected:
    int_type underflow() override;

  private:
    static size_t on_data(char* data, size_t size, size_t count, void* self);
    static size_t on_header(char* data, size_t size, size_t count, void* self);
    void take_header(std::string_view line);
    // Lets libcurl work as far as it can without waiting.
    void drive();
    // Waits for the socket or libcurl's next timer.
    void wait();
    void finish(CURLcode code);

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string url_;
    char error_buffer_[CURL_ERROR_SIZE] = {};
    std::string pending_;
    std::string handed_out_;
    bool paused_ = false;
    bool done_ = false;
    // The headers of a final (not informational) response are complete.
    bool headers_done_ = false;
};

}  // namespace velmorant::platform
