/*
 * Opens WinHTTP sessions and starts GET requests over HTTPS on them. Session::open makes one
 * session handle per session, with no proxy, names it by a user agent computed once per process,
 * and limits it through allow_modern_tls. Each send splits the URL, refusing any scheme but https,
 * opens a connection and a secure request under that session, sets time-outs and the deadline
 * through prepare_request, adds the caller's headers, sends, and waits for the response headers. A
 * WinHttpTransfer then takes both handles to read the body; failures carry the URL or the system's
 * text.
 */
#include "platform/https_client.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/https_transfer.hpp"
#include "platform/system_error.hpp"
#include "platform/windows/request_options.hpp"
#include "platform/windows/tls_protocols.hpp"
#include "platform/windows/utf8.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform {

namespace {

using windows::Internet;

// "WinHTTP/{version of winhttp.dll}", as other clients name themselves;
// "WinHTTP" alone when the system does not tell its version.
std::wstring user_agent() {
    std::wstring agent = L"WinHTTP";
    wchar_t path[MAX_PATH] = {};
    // A length of 0 means no path was read, and the agent stays bare.
    if (GetModuleFileNameW(GetModuleHandleW(L"winhttp.dll"), path, MAX_PATH) == 0) {
        return agent;
    }
    DWORD ignored = 0;
    // The size call gives 0 when the file has no version resource, leaving `info` empty for the
    // test below.
    std::vector<BYTE> info(GetFileVersionInfoSizeW(path, &ignored));
    void* fixed = nullptr;
    UINT size = 0;
    if (info.empty() ||
        !GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()) ||
        !VerQueryValueW(info.data(), L"\\", &fixed, &size) || size < sizeof(VS_FIXEDFILEINFO)) {
        return agent;
    }
    const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    std::wstring dotted;
    // For example, dwFileVersionMS 0x000A0000 and dwFileVersionLS 0x4A6B0001 give "10.0.19051.1".
    for (DWORD part : {HIWORD(version->dwFileVersionMS), LOWORD(version->dwFileVersionMS),
                       HIWORD(version->dwFileVersionLS), LOWORD(version->dwFileVersionLS)}) {
        dotted += (dotted.empty() ? L"" : L".") + std::to_wstring(part);
    }
    return agent + L"/" + dotted;
}

struct Target {
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path_and_query;
};

std::optional<Target> crack(const std::string& url) {
    const std::wstring wide = windows::to_wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Nonzero lengths with null pointers make WinHttpCrackUrl point into `wide` instead of
    // copying, so every part is copied out before `wide` goes away.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!WinHttpCrackUrl(wide.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS) {
        return std::nullopt;
    }
    // The query is kept with the path; a URL with neither asks for "/".
    std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    return Target{std::wstring(parts.lpszHostName, parts.dwHostNameLength), parts.nPort,
                  target.empty() ? L"/" : std::move(target)};
}

class WinHttpSession : public HttpsClient::Session {
  public:
    WinHttpSession(Internet handle, const HttpsSettings& settings)
        : Session(settings), handle_(std::move(handle)) {}

    Result<std::unique_ptr<HttpsTransfer>> send(const std::string& url, const HttpsHeaders& headers,
                                                HttpsDeadline deadline) override {
        const std::optional<Target> target = crack(url);
        if (!target) {
            return fail(url + ": not an https address");
        }
        // This handle only holds the host and port; nothing goes on the wire before
        // WinHttpSendRequest.
        Internet connection(WinHttpConnect(handle_.get(), target->host.c_str(), target->port, 0));
        if (!connection) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        // The accepted types form a null-terminated array.
        const wchar_t* accept[] = {L"*/*", nullptr};
        Internet request(WinHttpOpenRequest(connection.get(), L"GET",
                                            target->path_and_query.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, accept, WINHTTP_FLAG_SECURE));
        if (!request) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        auto prepared = windows::prepare_request(
            request.get(), url, deadline, static_cast<DWORD>(settings().connect_timeout.count()));
        if (!prepared) {
            return Failure{prepared.error()};
        }
        if (!exchange(request.get(), headers)) {
            return fail(windows::failure_text(url, GetLastError()));
        }
        return std::unique_ptr<HttpsTransfer>(std::make_unique<windows::WinHttpTransfer>(
            std::move(connection), std::move(request), url, deadline));
    }

  private:
    // Sends the request and waits for its response's headers; false with
    // the thread's last error set when that fails.
    bool exchange(HINTERNET request, const HttpsHeaders& headers) {
        // Each header goes in as its own "name: value" line; the ADD flag adds it even when a
        // header of that name is already there.
        for (const auto& [name, value] : headers) {
            const std::wstring line = windows::to_wide(name + ": " + value);
            WinHttpAddRequestHeaders(request, line.c_str(), static_cast<DWORD>(line.size()),
                                     WINHTTP_ADDREQ_FLAG_ADD);
        }
        // No body is sent, and the response is awaited only when the send succeeded, so the
        // thread's last error belongs to whichever step failed.
        return WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                  WINHTTP_NO_REQUEST_DATA, 0, 0, 0) &&
               WinHttpReceiveResponse(request, nullptr);
    }

    Internet handle_;
};

}  // namespace

Result<std::unique_ptr<HttpsClient::Session>> HttpsClient::Session::open(
    const HttpsSettings& settings) {
    // Computed on the first open only and shared by all later sessions.
    static const std::wstring agent = user_agent();
    Internet session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return fail(last_system_error_text());
    }
    // The session is wrapped only when allow_modern_tls succeeds; otherwise its failure is
    // returned unchanged.
    return windows::allow_modern_tls(session.get()).transform([&] {
        return std::unique_ptr<Session>(
            std::make_unique<WinHttpSession>(std::move(session), settings));
    });
}

}  // namespace velmorant::platform
