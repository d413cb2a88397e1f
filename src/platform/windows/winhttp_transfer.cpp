#include "platform/windows/winhttp_transfer.hpp"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/system_error.hpp"

namespace velmorant::platform {

namespace windows {

constexpr std::size_t kChunk = 64 * 1024;

namespace {

const char* failure_kind(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT:
        case WSAETIMEDOUT:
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

void bound_waits(HINTERNET request, Deadline deadline, DWORD connect_ms) {
    DWORD left = remaining_ms(deadline);
    const int wait = static_cast<int>(left);
    WinHttpSetTimeouts(request, 0, static_cast<int>(std::min(connect_ms, left)), wait, wait);
    // Waiting for the response's headers has a time-out of its own.
    WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &left, sizeof left);
}

std::optional<std::uint64_t> announced_length(HINTERNET request) {
    wchar_t digits[32] = {};
    DWORD size = sizeof digits;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                             digits, &size, WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const std::uint64_t length = std::wcstoull(digits, &end, 10);
    return end != digits && *end == L'\0' ? std::optional(length) : std::nullopt;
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
      buffer_(windows::kChunk),
      announced_(windows::announced_length(request_.get())) {}

void HttpsResponse::Transfer::fail(DWORD code) {
    ended_ = true;
    const bool timed_out = code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT;
    error_ = BodyError{timed_out, windows::failure_text(url_, code)};
}

HttpsResponse::Transfer::int_type HttpsResponse::Transfer::underflow() {
    if (ended_) {
        return traits_type::eof();
    }
    if (std::chrono::steady_clock::now() >= deadline_) {
        fail(ERROR_WINHTTP_TIMEOUT);
        return traits_type::eof();
    }
    windows::bound_waits(request_.get(), deadline_, 0);
    DWORD read = 0;
    if (!WinHttpReadData(request_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()),
                         &read)) {
        fail(GetLastError());
        return traits_type::eof();
    }
    if (read == 0) {
        ended_ = true;
        if (announced_ && received_ < *announced_) {
            fail(ERROR_WINHTTP_CONNECTION_ERROR);
        }
        return traits_type::eof();
    }
    received_ += read;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + read);
    return traits_type::to_int_type(buffer_.front());
}

}  // namespace velmorant::platform
