/*
 * Turns a WinHTTP request whose headers have arrived into a stream buffer over its body. The
 * constructor reads the status, every Location and the announced length once. Each underflow then
 * asks how much is available, within what is left of the deadline, and reads at most that much
 * into a 64 KiB buffer. A failure ends the stream and keeps a BodyError that gives the URL, the
 * kind of failure and the system's text, and marks time-outs. A body shorter than its
 * Content-Length ends as a connection failure.
 */
#include "platform/windows/winhttp_transfer.hpp"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "platform/windows/module_error.hpp"
#include "platform/windows/request_options.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::platform::windows {

namespace {

constexpr DWORD CHUNK = 64 * 1024;

// Groups codes into a short kind for failure_text: the general secure failure and the three
// certificate errors all read as a TLS failure, and any other code as request failed.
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

// The value of the header `which`; with an `index`, the occurrence that it
// numbers, which WinHTTP then moves on to the next one.
std::optional<std::wstring> query_header(HINTERNET request, DWORD which,
                                         DWORD* index = WINHTTP_NO_HEADER_INDEX) {
    // This first call, with no buffer, only learns the size; it fails with
    // ERROR_INSUFFICIENT_BUFFER when the header exists, and any other outcome means the header is
    // absent.
    DWORD size = 0;
    // The sizing call gets a copy of the index, so the caller's index is not moved on; only the
    // second call advances *index.
    DWORD asked = index ? *index : 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        index ? &asked : WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return std::nullopt;
    }
    // Here size is in bytes and counts the terminating null; the second call sets it to the length
    // without the null, and value is then cut to that length.
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             index)) {
        return std::nullopt;
    }
    value.resize(size / sizeof(wchar_t));
    return value;
}

int status_of(HINTERNET request) {
    DWORD status = 0;
    DWORD size = sizeof status;
    // Read as a number; if the query fails, status stays 0.
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    return static_cast<int>(status);
}

// Every Location, in order: asked without an index, WinHTTP gives the first
// alone.
std::vector<std::string> locations_of(HINTERNET request) {
    std::vector<std::string> locations;
    DWORD index = 0;
    // Each successful query advances index, and the loop stops at the first occurrence that is
    // missing.
    while (auto location = query_header(request, WINHTTP_QUERY_LOCATION, &index)) {
        locations.push_back(to_utf8(*location));
    }
    return locations;
}

// The Content-Length of a response, when it gives a valid one.
std::optional<std::uint64_t> announced_length(HINTERNET request) {
    auto digits = query_header(request, WINHTTP_QUERY_CONTENT_LENGTH);
    // An absent or empty header gives no length, so the body's size goes unchecked.
    if (!digits || digits->empty()) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const std::uint64_t length = std::wcstoull(digits->c_str(), &end, 10);
    // Only an all-digit value counts: for "12abc" the parse stops at 'a', so no length is
    // returned.
    return *end == L'\0' ? std::optional(length) : std::nullopt;
}

}  // namespace

std::string failure_text(const std::string& url, DWORD code) {
    // WinHTTP's codes lie in their own range and take their text from winhttp.dll; other codes,
    // such as WSAETIMEDOUT, take the system's text.
    const bool winhttp = code >= WINHTTP_ERROR_BASE && code <= WINHTTP_ERROR_LAST;
    return url + ": " + failure_kind(code) + ": " +
           module_error_text(winhttp ? GetModuleHandleW(L"winhttp.dll") : nullptr, code);
}

WinHttpTransfer::WinHttpTransfer(Internet connection, Internet request, std::string url,
                                 HttpsDeadline deadline)
    : connection_(std::move(connection)),
      request_(std::move(request)),
      url_(std::move(url)),
      deadline_(deadline),
      buffer_(CHUNK),
      announced_(announced_length(request_.get())) {
    // status_ and locations_ belong to HttpsTransfer, so they are set here rather than in the
    // initialiser list.
    status_ = status_of(request_.get());
    locations_ = locations_of(request_.get());
}

void WinHttpTransfer::fail(DWORD code) {
    // Setting ended_ makes every later underflow return end-of-file at once.
    ended_ = true;
    const bool timed_out = code == ERROR_WINHTTP_TIMEOUT || code == WSAETIMEDOUT;
    error_ = BodyError{timed_out, failure_text(url_, code)};
}

// Asking what is available first returns as soon as anything has arrived,
// where a read of a whole chunk may wait for all of it.
std::optional<DWORD> WinHttpTransfer::wait_for_data() {
    // A deadline already past fails as a time-out without asking WinHTTP.
    if (std::chrono::steady_clock::now() >= deadline_) {
        fail(ERROR_WINHTTP_TIMEOUT);
        return std::nullopt;
    }
    DWORD available = 0;
    if (!bound_waits(request_.get(), deadline_, 0) ||
        !WinHttpQueryDataAvailable(request_.get(), &available)) {
        fail(GetLastError());
        return std::nullopt;
    }
    return available;
}

WinHttpTransfer::int_type WinHttpTransfer::underflow() {
    if (ended_) {
        return traits_type::eof();
    }
    const std::optional<DWORD> available = wait_for_data();
    if (!available) {
        return traits_type::eof();
    }
    DWORD read = 0;
    // With nothing available after the wait, the body is complete, so no read is made and read
    // stays 0 for the end check below.
    if (*available > 0 &&
        !WinHttpReadData(request_.get(), buffer_.data(),
                         std::min(*available, static_cast<DWORD>(buffer_.size())), &read)) {
        fail(GetLastError());
        return traits_type::eof();
    }
    if (read == 0) {
        ended_ = true;
        // E.g. a Content-Length of 1000 with 600 bytes received at the end gives a connection
        // failure, and the stream still ends.
        if (announced_ && received_ < *announced_) {
            fail(ERROR_WINHTTP_CONNECTION_ERROR);
        }
        return traits_type::eof();
    }
    received_ += read;
    // The buffer now holds `read` bytes to hand out; the first is returned without being consumed,
    // as underflow requires.
    setg(buffer_.data(), buffer_.data(), buffer_.data() + read);
    return traits_type::to_int_type(buffer_.front());
}

}  // namespace velmorant::platform::windows
