/*
 * Builds the web resource request that the engine hands the shell from a test's JSON description.
 * `make_page_request` requires string "method" and "uri" fields. A "headers" field, when present,
 * must be an array of [name, value] string pairs, and a "body" field, when present, must be hex
 * text, which becomes an in-memory stream. Any malformed field makes the whole request absent
 * rather than partly filled. The resulting Request holds a RequestHeaders object and the body
 * stream, and hands them out, along with its URI and method, through the interface getters.
 */
#include "page_request.hpp"

#include <shlwapi.h>

#include <string>
#include <utility>
#include <vector>

#include "co_task_text.hpp"
#include "hex_bytes.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::testing::stand_in {

namespace {

using platform::windows::to_wide;
using HeaderList = std::vector<std::pair<std::wstring, std::wstring>>;

class RequestHeaders : public ComObject<ICoreWebView2HttpRequestHeaders> {
  public:
    explicit RequestHeaders(HeaderList headers)
        : ComObject({&IID_ICoreWebView2HttpRequestHeaders}), headers_(std::move(headers)) {}

    // Names compare without regard to case, as HTTP's do.
    HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!name || !value) {
            return E_POINTER;
        }
        for (const auto& [header, text] : headers_) {
            // CompareStringOrdinal with TRUE ignores case, so a header named "Content-Type"
            // answers GetHeader("content-type"); with duplicate names, the first in list order
            // wins.
            if (CompareStringOrdinal(header.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL) {
                return give_text(text, value);
            }
        }
        *value = nullptr;
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }

    STAND_IN_NOT_IMPLEMENTED(GetHeaders, LPCWSTR, ICoreWebView2HttpHeadersCollectionIterator**)
    STAND_IN_NOT_IMPLEMENTED(Contains, LPCWSTR, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(SetHeader, LPCWSTR, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(RemoveHeader, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(GetIterator, ICoreWebView2HttpHeadersCollectionIterator**)

  private:
    HeaderList headers_;
};

class Request : public ComObject<ICoreWebView2WebResourceRequest> {
  public:
    Request(std::wstring method, std::wstring uri, ComPtr<IStream> content,
            ComPtr<ICoreWebView2HttpRequestHeaders> headers)
        : ComObject({&IID_ICoreWebView2WebResourceRequest}),
          method_(std::move(method)),
          uri_(std::move(uri)),
          content_(std::move(content)),
          headers_(std::move(headers)) {}

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        return give_text(uri_, uri);
    }
    HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        return give_text(method_, method);
    }
    HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!content) {
            return E_POINTER;
        }
        *content = nullptr;
        // A request without a body answers S_OK with a null stream, so callers must check the
        // pointer, not only the result.
        return content_ ? content_.CopyTo(content) : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!headers) {
            return E_POINTER;
        }
        return headers_.CopyTo(headers);
    }

    STAND_IN_NOT_IMPLEMENTED(put_Uri, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(put_Method, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(put_Content, IStream*)

  private:
    std::wstring method_;
    std::wstring uri_;
    ComPtr<IStream> content_;
    ComPtr<ICoreWebView2HttpRequestHeaders> headers_;
};

std::optional<HeaderList> header_list(const json::Value* headers) {
    HeaderList list;
    if (!headers) {
        // An absent headers field gives an empty list, while a present field that is not an array
        // is malformed.
        return list;
    }
    if (!headers->is_array()) {
        return std::nullopt;
    }
    for (const json::Value& pair : headers->as_array()) {
        if (!pair.is_array() || pair.as_array().size() != 2 || !pair.as_array()[0].is_string() ||
            !pair.as_array()[1].is_string()) {
            return std::nullopt;
        }
        list.emplace_back(to_wide(pair.as_array()[0].as_string()),
                          to_wide(pair.as_array()[1].as_string()));
    }
    return list;
}

// A stream of the body, null without one; none when the body is malformed.
std::optional<ComPtr<IStream>> body_stream(const json::Value* body) {
    if (!body) {
        return ComPtr<IStream>();
    }
    // A body that is not a string, or hex text with an odd length or a non-digit, gives no bytes,
    // and the request is rejected.
    auto bytes = body->is_string() ? hex_to_bytes(body->as_string()) : std::nullopt;
    if (!bytes) {
        return std::nullopt;
    }
    ComPtr<IStream> stream;
    // SHCreateMemStream copies the bytes into its own stream, so the vector can go when this
    // returns; Attach takes the returned reference without adding one.
    stream.Attach(SHCreateMemStream(bytes->data(), static_cast<UINT>(bytes->size())));
    return stream;
}

}  // namespace

std::optional<ComPtr<ICoreWebView2WebResourceRequest>> make_page_request(
    const json::Value& request) {
    const json::Value* method = request.find("method");
    const json::Value* uri = request.find("uri");
    // All fields are parsed before any is checked, and any that is absent or malformed ends the
    // build with nullopt.
    auto headers = header_list(request.find("headers"));
    auto content = body_stream(request.find("body"));
    if (!method || !method->is_string() || !uri || !uri->is_string() || !headers || !content) {
        return std::nullopt;
    }
    ComPtr<ICoreWebView2HttpRequestHeaders> header_object =
        make_object<RequestHeaders>(std::move(*headers));
    // The UTF-8 method and URI are widened here for the COM getters, which hand out wide text.
    return ComPtr<ICoreWebView2WebResourceRequest>(
        make_object<Request>(to_wide(method->as_string()), to_wide(uri->as_string()),
                             std::move(*content), std::move(header_object)));
}

}  // namespace velmorant::testing::stand_in
