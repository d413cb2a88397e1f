#pragma once

#include <curl/curl.h>

#include <optional>
#include <streambuf>
#include <string>

#include "platform/https_client.hpp"

namespace velmorant::platform {

// One libcurl transfer driven through the multi interface on the calling
// thread, its body handed out as a stream buffer as it arrives. At most
// about one chunk of the body is held: once that much waits unread, the
// transfer pauses until the reader has taken it.
class HttpsResponse::Transfer : public std::streambuf {
  public:
    // Takes the `easy` handle, set up for `url`, and the header list that it
    // uses, and starts it.
    Transfer(CURL* easy, curl_slist* headers, std::string url);
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() override;

    // Drives the transfer until the final response's headers have arrived.
    // Fails with the transfer's error text when they never do.
    Result<void> await_response();

    int status() const { return status_; }
    const std::string& final_url() const { return final_url_; }
    unsigned redirect_count() const { return redirect_count_; }
    const std::optional<BodyError>& error() const { return error_; }

  protected:
    int_type underflow() override;

  private:
    static size_t on_data(char* data, size_t size, size_t count, void* self);
    static size_t on_header(char* data, size_t size, size_t count, void* self);
    // Lets libcurl work as far as it can without waiting.
    void drive();
    // Waits for the socket or libcurl's next timer.
    void wait();
    void finish(CURLcode code);
    void read_response_info();

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string url_;
    char error_buffer_[CURL_ERROR_SIZE] = {};
    std::string pending_;
    std::string handed_out_;
    bool paused_ = false;
    bool done_ = false;
    // Headers of the response being read: a Location among them, and
    // whether they are complete and belong to a response not redirected.
    bool saw_location_ = false;
    bool final_headers_ = false;
    std::optional<BodyError> error_;
    int status_ = 0;
    std::string final_url_;
    unsigned redirect_count_ = 0;
};

}  // namespace velmorant::platform
