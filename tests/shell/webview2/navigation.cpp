/*
 * Raises NavigationStarting on the shell's handler, and later commits that navigation when the
 * matching document request comes. `start_navigation` stores the URI as the engine's pending
 * navigation before raising the event. `commit_navigation` makes it the source only when a request
 * for exactly that URI arrives. Both read and write engine fields that belong to the window's
 * thread.
 */
#include "navigation.hpp"

#include <windows.h>

#include <WebView2.h>

#include "co_task_text.hpp"
#include "engine.hpp"

namespace velmorant::testing::stand_in {

namespace {

class NavigationArgs : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
  public:
    explicit NavigationArgs(std::wstring uri)
        : ComObject({&IID_ICoreWebView2NavigationStartingEventArgs}), uri_(std::move(uri)) {}

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        return give_text(uri_, uri);
    }

    STAND_IN_NOT_IMPLEMENTED(get_IsUserInitiated, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(get_IsRedirected, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(get_RequestHeaders, ICoreWebView2HttpRequestHeaders**)
    STAND_IN_NOT_IMPLEMENTED(get_Cancel, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_Cancel, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_NavigationId, UINT64*)

  private:
    std::wstring uri_;
};

}  // namespace

json::Value start_navigation(const std::wstring& uri) {
    Engine& engine = Engine::instance();
    // Stored even when no handler is registered, so a later document request for this URI still
    // commits the navigation.
    engine.pending_navigation = uri;
    if (!engine.navigation_handler) {
        return json::Object{{"raised", false}};
    }
    auto args = make_object<NavigationArgs>(uri);
    HRESULT result = engine.navigation_handler->Invoke(engine.webview.Get(), args.Get());
    // Recorded after the handler has run, whatever it returned.
    engine.append("navigations_started", shell_text(uri.c_str()));
    return json::Object{{"raised", true},
                        {"handler_result", json::Value(static_cast<std::int64_t>(result))}};
}

void commit_navigation(const std::wstring& uri) {
    Engine& engine = Engine::instance();
    // The emptiness check keeps a request for an empty URI from matching when nothing is pending;
    // a request for any other URI leaves the pending one in place.
    if (!engine.pending_navigation.empty() && uri == engine.pending_navigation) {
        engine.source = uri;
        engine.pending_navigation.clear();
    }
}

}  // namespace velmorant::testing::stand_in
