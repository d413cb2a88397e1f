#pragma once

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/https_client.hpp"

namespace velmorant::platform {

namespace windows {

struct InternetCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

using Deadline = std::chrono::steady_clock::time_point;

// Milliseconds left before `deadline`, at least 1 so that a wait still
// times out rather than waiting forever.
DWORD remaining_ms(Deadline deadline);

// "{url}: {what}: {system text}" for a WinHTTP failure with `code`.
std::string failure_text(const std::string& url, DWORD code);

}  // namespace windows

// The final response of a WinHTTP request, its body handed out as it is
// read, each read bounded by what is left of the whole-request deadline.
class HttpsResponse::Transfer : public std::streambuf {
  public:
    Transfer(windows::Internet session, windows::Internet connection, windows::Internet request,
             std::string url, unsigned redirects, int status, windows::Deadline deadline);

    int status() const { return status_; }
    const std::string& final_url() const { return url_; }
    unsigned redirect_count() const { return redirects_; }
    const std::optional<BodyError>& error() const { return error_; }

  protected:
    int_type underflow() override;

  private:
    void fail(DWORD code);

    windows::Internet session_;
    windows::Internet connection_;
    windows::Internet request_;
    std::string url_;
    unsigned redirects_;
    int status_;
    windows::Deadline deadline_;
    std::vector<char> buffer_;
    bool ended_ = false;
    std::optional<BodyError> error_;
};

}  // namespace velmorant::platform
