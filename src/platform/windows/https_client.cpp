#include "platform/https_client.hpp"

#include <utility>

#include "platform/https_texts.hpp"
#include "platform/system_error.hpp"
#include "platform/windows/utf8.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform {

using windows::Deadline;
using windows::Internet;

namespace {

constexpr std::string_view kHttps = "https://";

// One hop of a request: its handles, and where it was redirected, if it was.
struct Hop {
    Internet connection;
    Internet request;
    int status = 0;
    std::optional<std::string> location;
};

std::optional<std::wstring> query_header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return std::nullopt;
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
        return std::nullopt;
    }
    value.resize(size / sizeof(wchar_t));
    return value;
}

bool is_redirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address that `location` names, seen from `base` (an https address).
std::string resolve(const std::string& base, const std::string& location) {
    if (location.find("://") != std::string::npos) {
        return location;
    }
    if (location.starts_with("//")) {
        return "https:" + location;
    }
    const std::size_t path = base.find('/', kHttps.size());
    const std::string origin = base.substr(0, path);
    if (location.starts_with("/")) {
        return origin + location;
    }
    std::string directory = path == std::string::npos ? "/" : base.substr(path);
    directory = directory.substr(0, directory.find_first_of("?#"));
    return origin + directory.substr(0, directory.rfind('/') + 1) + location;
}

class Request {
  public:
    Request(HINTERNET session, const HttpsSettings& settings, Deadline deadline)
        : session_(session), settings_(settings), deadline_(deadline) {}

    Result<Hop> send(const std::string& url,
                     const std::vector<std::pair<std::string, std::string>>& headers) {
        const std::wstring wide = windows::to_wide(url);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
        if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts) ||
            parts.nScheme != INTERNET_SCHEME_HTTPS) {
            return fail(url + ": not an https address");
        }
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        const std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                                    std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        Hop hop;
        hop.connection.reset(WinHttpConnect(session_, host.c_str(), parts.nPort, 0));
        if (!hop.connection) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        const wchar_t* accept[] = {L"*/*", nullptr};
        hop.request.reset(WinHttpOpenRequest(hop.connection.get(), L"GET",
                                             target.empty() ? L"/" : target.c_str(), nullptr,
                                             WINHTTP_NO_REFERER, accept, WINHTTP_FLAG_SECURE));
        if (!hop.request) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        if (auto exchanged = exchange(hop, url, headers); !exchanged) {
            return Failure{exchanged.error()};
        }
        return hop;
    }

  private:
    Result<void> exchange(Hop& hop, const std::string& url,
                          const std::vector<std::pair<std::string, std::string>>& headers) {
        HINTERNET request = hop.request.get();
        DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects,
                         sizeof no_redirects);
        windows::bound_waits(request, deadline_,
                             static_cast<DWORD>(settings_.connect_timeout.count()));
        for (const auto& [name, value] : headers) {
            const std::wstring line = windows::to_wide(name + ": " + value);
            WinHttpAddRequestHeaders(request, line.c_str(), static_cast<DWORD>(line.size()),
                                     WINHTTP_ADDREQ_FLAG_ADD);
        }
        if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                                0, 0, 0) ||
            !WinHttpReceiveResponse(request, nullptr)) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        hop.status = static_cast<int>(status);
        if (is_redirect(hop.status)) {
            if (auto location = query_header(request, WINHTTP_QUERY_LOCATION)) {
                hop.location = resolve(url, windows::to_utf8(*location));
            }
        }
        return {};
    }

    HINTERNET session_;
    const HttpsSettings& settings_;
    Deadline deadline_;
};

}  // namespace

class HttpsClient::Session {
  public:
    Session(Internet handle, HttpsSettings settings)
        : handle(std::move(handle)), settings(std::move(settings)) {}

    Internet handle;
    HttpsSettings settings;
};

Result<HttpsClient> HttpsClient::create(const HttpsSettings& settings) {
    Internet session(WinHttpOpen(L"WinHTTP", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return fail(last_system_error_text());
    }
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                          sizeof protocols)) {
        return fail(last_system_error_text());
    }
    return HttpsClient(std::make_unique<Session>(std::move(session), settings));
}

HttpsClient::HttpsClient(std::unique_ptr<Session> session) : session_(std::move(session)) {}
HttpsClient::HttpsClient(HttpsClient&&) noexcept = default;
HttpsClient& HttpsClient::operator=(HttpsClient&&) noexcept = default;
HttpsClient::~HttpsClient() = default;

Result<HttpsResponse> HttpsClient::get(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
    const Deadline deadline = std::chrono::steady_clock::now() + session_->settings.request_timeout;
    Request request(session_->handle.get(), session_->settings, deadline);
    std::string current = url;
    for (unsigned redirects = 0;; ++redirects) {
        auto hop = request.send(current, headers);
        if (!hop) {
            return Failure{hop.error()};
        }
        if (!hop->location) {
            if (hop->status >= 400) {
                return fail(status_failure_text(current, hop->status, url, redirects));
            }
            return HttpsResponse(std::make_unique<HttpsResponse::Transfer>(
                std::move(session_->handle), std::move(hop->connection), std::move(hop->request),
                current, redirects, hop->status, deadline));
        }
        if (redirects == session_->settings.max_redirects) {
            return fail(current + ": too many redirects: " + std::to_string(redirects) +
                        " followed");
        }
        if (!hop->location->starts_with(kHttps)) {
            return fail(refused_redirect_text(url, *hop->location));
        }
        current = std::move(*hop->location);
    }
}

HttpsResponse::HttpsResponse(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
HttpsResponse::HttpsResponse(HttpsResponse&&) noexcept = default;
HttpsResponse& HttpsResponse::operator=(HttpsResponse&&) noexcept = default;
HttpsResponse::~HttpsResponse() = default;

int HttpsResponse::status() const {
    return transfer_->status();
}
const std::string& HttpsResponse::final_url() const {
    return transfer_->final_url();
}
unsigned HttpsResponse::redirect_count() const {
    return transfer_->redirect_count();
}
std::streambuf& HttpsResponse::body() {
    return *transfer_;
}
std::optional<BodyError> HttpsResponse::body_error() const {
    return transfer_->error();
}

}  // namespace velmorant::platform
