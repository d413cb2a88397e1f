/*
 * Reads a request's URI, method and single headers from the engine as UTF-8, passing each engine
 * string through take_text.
 */
#include "shell/webview2/request_fields.hpp"

#include "platform/windows/utf8.hpp"
#include "shell/webview2/com_ptr.hpp"
#include "shell/webview2/engine_text.hpp"

namespace velmorant::shell::webview2 {

std::string request_uri(ICoreWebView2WebResourceRequest* request) {
    // The pointer starts null, so take_text gets a defined value even when the engine reports no
    // address.
    LPWSTR uri = nullptr;
    request->get_Uri(&uri);
    return take_text(uri);
}

std::string request_method(ICoreWebView2WebResourceRequest* request) {
    LPWSTR method = nullptr;
    request->get_Method(&method);
    return take_text(method);
}

std::optional<std::string> request_header(ICoreWebView2WebResourceRequest* request,
                                          std::string_view name) {
    ComPtr<ICoreWebView2HttpRequestHeaders> headers;
    // A failed lookup of the header collection and a missing header both give none.
    if (FAILED(request->get_Headers(headers.ReleaseAndGetAddressOf())) || !headers) {
        return std::nullopt;
    }
    LPWSTR value = nullptr;
    // The engine takes wide names, so the UTF-8 name is widened first.
    if (FAILED(headers->GetHeader(platform::windows::to_wide(name).c_str(), &value)) ||
        value == nullptr) {
        return std::nullopt;
    }
    return take_text(value);
}

}  // namespace velmorant::shell::webview2
