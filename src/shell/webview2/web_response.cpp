/*
 * Builds the engine's answer to a local request from a memory stream of the body, the status with
 * its reason phrase, and a header block that starts with Content-Type; the bridge's answer is
 * viewed as a WebResponse and sent the same way.
 */
#include "shell/webview2/web_response.hpp"

#include <shlwapi.h>

#include <string>

#include "platform/windows/utf8.hpp"
#include "shell/webview2/com_ptr.hpp"

namespace velmorant::shell::webview2 {

namespace {

// Any status not listed here gets the default text.
const wchar_t* reason(int status) {
    switch (status) {
        case 200:
            return L"OK";
        case 204:
            return L"No Content";
        case 400:
            return L"Bad Request";
        case 403:
            return L"Forbidden";
        case 404:
            return L"Not Found";
        default:
            return L"Internal Server Error";
    }
}

// "Name: value" lines, each ended by CR LF, as the engine reads them.
std::wstring header_lines(const WebResponse& response) {
    // Content type text/html and one header Cache-Control: no-store give "Content-Type: text/html"
    // CR LF "Cache-Control: no-store" CR LF.
    std::string lines = "Content-Type: " + std::string(response.content_type) + "\r\n";
    for (const auto& [name, value] : response.headers) {
        lines += name + ": " + value + "\r\n";
    }
    return platform::windows::to_wide(lines);
}

}  // namespace

void respond(ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args, const WebResponse& response) {
    ComPtr<IStream> content;
    // SHCreateMemStream copies the bytes, and Attach takes over the stream's reference without
    // adding one.
    content.Attach(
        SHCreateMemStream(response.body.data(), static_cast<UINT>(response.body.size())));
    ComPtr<ICoreWebView2WebResourceResponse> answer;
    const HRESULT made = environment->CreateWebResourceResponse(
        content.Get(), response.status, reason(response.status), header_lines(response).c_str(),
        answer.ReleaseAndGetAddressOf());
    if (SUCCEEDED(made)) {
        args->put_Response(answer.Get());
    }
}

void respond(ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args,
             const shell::BridgeResponse& response) {
    // The spans view the bridge response's fields, which live through this call.
    respond(environment, args,
            WebResponse{response.status,
                        response.content_type,
                        response.headers,
                        {reinterpret_cast<const std::uint8_t*>(response.body.data()),
                         response.body.size()}});
}

}  // namespace velmorant::shell::webview2
