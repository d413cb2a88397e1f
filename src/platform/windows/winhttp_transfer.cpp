#include "platform/windows/winhttp_transfer.hpp"

#include <algorithm>
#include <utility>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace windows {

constexpr std::size_t kChunk = 64 * 1024;

namespace {

const char* failure_kind(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
            return "operation timed out";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "name not resolved";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "cannot connect";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "connection failed";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
            return "TLS failure";
        default:
            return "request failed";
    }
}

}  // namespace

DWORD remaining_ms(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::max<long long>(1, left.count()));
}

std::string failure_text(const std::string& url, DWORD code) {
    return url + ": " + failure_kind(code) + ": " + system_error_text(static_cast<int>(code));
}

}  // namespace windows

HttpsResponse::Transfer::Transfer(windows::Internet session, windows::Internet connection,
                                  windows::Internet request, std::string url, unsigned redirects,
                                  int status, windows::Deadline deadline)
    : session_(std::move(session)),
      connection_(std::move(connection)),
      request_(std::move(request)),
      url_(std::move(url)),
      redirects_(redirects),
      status_(status),
      deadline_(deadline),
      buffer_(windows::kChunk) {}

void HttpsResponse::Transfer::fail(DWORD code) {
    ended_ = true;
    error_ = BodyError{code == ERROR_WINHTTP_TIMEOUT, windows::failure_text(url_, code)};
}

HttpsResponse::Transfer::int_type HttpsResponse::Transfer::underflow() {
    if (ended_) {
        return traits_type::eof();
    }
    if (std::chrono::steady_clock::now() >= deadline_) {
        fail(ERROR_WINHTTP_TIMEOUT);
        return traits_type::eof();
    }
    const DWORD left = windows::remaining_ms(deadline_);
    WinHttpSetTimeouts(request_.get(), 0, static_cast<int>(left), static_cast<int>(left),
                       static_cast<int>(left));
    DWORD read = 0;
    if (!WinHttpReadData(request_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()),
                         &read)) {
        fail(GetLastError());
        return traits_type::eof();
    }
    if (read == 0) {
        ended_ = true;
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + read);
    return traits_type::to_int_type(buffer_.front());
}

}  // namespace velmorant::platform
