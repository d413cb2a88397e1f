/*
 * Plays the engine's side of WebResourceRequested for one page request. raise_resource_request
 * builds the page's request and checks the shell's filters. When one matches, it hands the shell's
 * handler a RequestArgs whose put_Response and GetDeferral write into a shared Exchange. finish
 * then turns that Exchange into the JSON the page would receive: at once when the handler returns
 * without a deferral, or when a Deferral's Complete runs, which may be on any thread.
 */
#include "resource_request.hpp"

#include <windows.h>

#include <WebView2.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/hex_digit.hpp"
#include "engine.hpp"
#include "navigation.hpp"
#include "page_request.hpp"
#include "platform/windows/utf8.hpp"
#include "resource_response.hpp"

namespace velmorant::testing::stand_in {

namespace {

using platform::windows::to_utf8;
using platform::windows::to_wide;

// One request between the engine and the shell: the response the shell
// put, whether it took a deferral, and where the page's answer goes.
struct Exchange {
    // Called at most once, by finish; later completions only leave a mark in the engine's record.
    std::function<void(json::Value)> answer;
    ComPtr<ICoreWebView2WebResourceResponse> response;
    // Set by GetDeferral and read right after the handler returns, to choose between answering at
    // once and leaving it to Complete.
    bool deferred = false;
    bool answered = false;
};

// Reads in 64 KiB chunks until a read fails or returns nothing; a null stream gives no bytes.
std::vector<std::uint8_t> read_all(IStream* stream) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    ULONG read = 0;
    while (stream && SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) {
        bytes.insert(bytes.end(), chunk, chunk + read);
    }
    return bytes;
}

// "Name: value" lines, split at the first colon, the value without its
// leading spaces.
json::Array header_lines(const std::wstring& text) {
    // "X-Flag:   on" gives ["X-Flag", "on"], and a line with no colon, such as "Broken", becomes
    // ["Broken", ""]. A trailing CRLF adds no empty entry, and empty text gives an empty array.
    json::Array headers;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L"\r\n", start);
        end = end == std::wstring::npos ? text.size() : end;
        std::wstring line = text.substr(start, end - start);
        std::size_t colon = line.find(L':');
        std::size_t value = line.find_first_not_of(L' ', colon + 1);
        headers.push_back(json::Array{to_utf8(line.substr(0, colon)),
                                      colon == std::wstring::npos || value == std::wstring::npos
                                          ? std::string()
                                          : to_utf8(line.substr(value))});
        start = end + 2;
    }
    return headers;
}

// A null response means the shell put none, and an object not made by make_response can't be read.
json::Object page_answer(ICoreWebView2WebResourceResponse* response) {
    if (!response) {
        return {{"response", nullptr}};
    }
    const ResponseParts* parts = response_parts(response);
    if (!parts) {
        return {{"response", "not made by the environment"}};
    }
    return {{"status", json::Value(parts->status)},
            {"reason", to_utf8(parts->reason)},
            {"headers", header_lines(parts->headers)},
            {"body", hex_lower(read_all(parts->content.Get()))}};
}

// Hands the page its answer, once; a second completion is noted.
void finish(Exchange& exchange, json::Object facts) {
    // A second completion, such as one through a second deferral of the same exchange, answers
    // nothing.
    if (exchange.answered) {
        Engine::instance().append("repeated_completions", true);
        return;
    }
    exchange.answered = true;
    // The response is read only now, so with a deferral whatever the shell put before Complete is
    // what the page gets.
    json::Object answer{{"raised", true}};
    answer.insert(answer.end(), facts.begin(), facts.end());
    for (auto& part : page_answer(exchange.response.Get())) {
        answer.push_back(std::move(part));
    }
    exchange.answer(std::move(answer));
}

// Holds the Exchange by shared pointer, keeping it alive after raise_resource_request has returned
// until the shell completes.
class Deferral : public ComObject<ICoreWebView2Deferral> {
  public:
    explicit Deferral(std::shared_ptr<Exchange> exchange)
        : ComObject({&IID_ICoreWebView2Deferral}), exchange_(std::move(exchange)) {}

    // The shell may complete from any thread; where it did is part of the
    // answer.
    HRESULT STDMETHODCALLTYPE Complete() override {
        // Unlike the args' methods this is not tied to the window thread; the thread it ran on
        // goes into the answer.
        finish(*exchange_, {{"deferred", true},
                            {"completed_on_window_thread", Engine::instance().on_window_thread()}});
        return S_OK;
    }

  private:
    std::shared_ptr<Exchange> exchange_;
};

class RequestArgs : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
  public:
    RequestArgs(ComPtr<ICoreWebView2WebResourceRequest> request,
                COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, std::shared_ptr<Exchange> exchange)
        : ComObject({&IID_ICoreWebView2WebResourceRequestedEventArgs}),
          request_(std::move(request)),
          context_(context),
          exchange_(std::move(exchange)) {}

    HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!request) {
            return E_POINTER;
        }
        return request_.CopyTo(request);
    }
    HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // A later put replaces an earlier one, and null clears it, which the answer reports as a
        // null response.
        exchange_->response = response;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!deferral) {
            return E_POINTER;
        }
        // Each call makes a new Deferral over the same exchange; only the first to complete
        // answers.
        exchange_->deferred = true;
        *deferral = make_object<Deferral>(exchange_).Detach();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE
    get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!context) {
            return E_POINTER;
        }
        *context = context_;
        return S_OK;
    }

    STAND_IN_NOT_IMPLEMENTED(get_Response, ICoreWebView2WebResourceResponse**)

  private:
    ComPtr<ICoreWebView2WebResourceRequest> request_;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_;
    std::shared_ptr<Exchange> exchange_;
};

// The filter's wildcard: "*" stands for any run of characters.
bool wildcard_match(std::wstring_view pattern, std::wstring_view text) {
    // Compares characters exactly, with no case folding. "a*c" against "abbc": "a" matches, then
    // "*" skips 0, 1, then 2 characters of "bbc" until "c" meets "c".
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern.front() == L'*') {
        for (std::size_t skip = 0; skip <= text.size(); ++skip) {
            if (wildcard_match(pattern.substr(1), text.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !text.empty() && text.front() == pattern.front() &&
           wildcard_match(pattern.substr(1), text.substr(1));
}

bool filtered(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    // A filter for ALL contexts matches any request; the pattern must cover the whole URI.
    for (const auto& [pattern, filter_context] : Engine::instance().filters) {
        bool any_context = filter_context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
        if ((any_context || filter_context == context) && wildcard_match(pattern, uri)) {
            return true;
        }
    }
    return false;
}

COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_of(const json::Value& request) {
    // A missing or non-unsigned "context" counts as a document request, which also commits the
    // navigation.
    const json::Value* context = request.find("context");
    return context && context->is_unsigned()
               ? static_cast<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(context->as_unsigned())
               : COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
}

// The document's request of the navigation under way commits it: from then
// on the web view shows its address.
void commit_if_document(const std::wstring& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT) {
        commit_navigation(uri);
    }
}

}  // namespace

void raise_resource_request(const json::Value& request, std::function<void(json::Value)> answer) {
    Engine& engine = Engine::instance();
    auto page_request = make_page_request(request);
    if (!page_request) {
        answer(json::Object{{"error", "malformed request"}});
        return;
    }
    // Assumes a request that make_page_request accepted carries a string "uri".
    const std::wstring uri = to_wide(request.find("uri")->as_string());
    const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = context_of(request);
    // The page learns no event was raised, yet a document request still commits.
    if (!engine.resource_handler || !filtered(uri, context)) {
        answer(json::Object{{"raised", false}});
        commit_if_document(uri, context);
        return;
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->answer = std::move(answer);
    auto args = make_object<RequestArgs>(*page_request, context, exchange);
    HRESULT handled = engine.resource_handler->Invoke(engine.webview.Get(), args.Get());
    // Commits after the handler has run, whatever it returned; with a deferral this comes before
    // the answer.
    commit_if_document(uri, context);
    if (!exchange->deferred) {
        finish(*exchange, {{"deferred", false},
                           {"handler_result", json::Value(static_cast<std::int64_t>(handled))}});
    }
}

}  // namespace velmorant::testing::stand_in
