#pragma once

#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <cstdint>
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

// Bounds every wait of `request` (connecting by `connect_ms` too) by what
// is left before `deadline`.
void bound_waits(HINTERNET request, Deadline deadline, DWORD connect_ms);

// The Content-Length of a response, when it gives a valid one.
std::optional<std::uint64_t> announced_length(HINTERNET request);

// "{url}: {what}: {system text}" for a WinHTTP failure with `code`; Wine
// reports some time-outs as the socket's WSAETIMEDOUT, named alike.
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
    // The length that the response announced, and what has arrived of it.
    std::optional<std::uint64_t> announced_;
    std::uint64_t received_ = 0;
    bool ended_ = false;
    std::optional<BodyError> error_;
};

}  // namespace velmorant::platform
