/*
 * Stands in for the ICoreWebView2 the shell talks to, recording what the shell does into the
 * engine's shared state. Filters and event handlers are stored in the Engine, where resource
 * requests and navigations look for them later. Scripts, filters, navigations and handler
 * additions are also appended to the engine's record. The script's completion and the navigation's
 * start are posted to the engine, so they run after the call has returned. Every implemented
 * method first checks that it runs on the window thread.
 */
#include <windows.h>

#include <WebView2.h>

#include <string>

#include "co_task_text.hpp"
#include "engine.hpp"
#include "engine_objects.hpp"
#include "navigation.hpp"

namespace velmorant::testing::stand_in {

namespace {

// Tokens the web view hands out for its handlers.
EventRegistrationToken next_token() {
    // One counter serves both handler tokens and script ids, starting at 1, so no two of them
    // share a value.
    static std::int64_t last = 0;
    return EventRegistrationToken{++last};
}

class WebView : public ComObject<ICoreWebView2> {
  public:
    // Settings are made once here, so every get_Settings hands out the same object with a new
    // reference.
    WebView() : ComObject({&IID_ICoreWebView2}), settings_(make_settings()) {}

    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!settings) {
            return E_POINTER;
        }
        return settings_.CopyTo(settings);
    }

    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script,
        ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        Engine& engine = Engine::instance();
        engine.append("scripts", shell_text(script));
        if (handler) {
            // The ComPtr keeps the handler alive until the posted call runs. The id is the next
            // token as decimal text, for example "4", and reaches the shell only after this method
            // has returned S_OK.
            ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> kept(handler);
            std::wstring id = std::to_wstring(next_token().value);
            engine.post([kept, id] { kept->Invoke(S_OK, id.c_str()); });
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
        const LPCWSTR uri, const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // Checked before anything is stored or recorded, so a null address leaves no trace.
        if (!uri) {
            return E_INVALIDARG;
        }
        Engine& engine = Engine::instance();
        // A repeated filter is stored again; since any match is enough, a duplicate changes
        // nothing for matching.
        engine.filters.emplace_back(uri, context);
        engine.append("filters",
                      json::Array{shell_text(uri), json::Value(static_cast<int>(context))});
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE
    add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                             EventRegistrationToken* token) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // raise_resource_request raises the event only while a handler is stored here.
        return keep_handler(handler, token, Engine::instance().resource_handler,
                            "resource_handlers");
    }

    HRESULT STDMETHODCALLTYPE
    add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                           EventRegistrationToken* token) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        return keep_handler(handler, token, Engine::instance().new_window_handler,
                            "new_window_handlers");
    }

    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!uri) {
            return E_INVALIDARG;
        }
        Engine& engine = Engine::instance();
        // Recorded at once, while start_navigation runs later from the engine's queue. The address
        // is copied because the shell's pointer need not outlive this call.
        engine.append("navigations", shell_text(uri));
        // The engine starts the navigation after the call has returned.
        engine.post([address = std::wstring(uri)] { start_navigation(address); });
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE
    add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                           EventRegistrationToken* token) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        return keep_handler(handler, token, Engine::instance().navigation_handler,
                            "navigation_handlers");
    }

    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // Navigate itself never changes Engine::source: it only records and posts, so this returns
        // whatever was last committed.
        return give_text(Engine::instance().source, uri);
    }

    STAND_IN_NOT_IMPLEMENTED(NavigateToString, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(remove_NavigationStarting, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_ContentLoading, ICoreWebView2ContentLoadingEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_ContentLoading, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_SourceChanged, ICoreWebView2SourceChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_SourceChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_HistoryChanged, ICoreWebView2HistoryChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_HistoryChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_NavigationCompleted, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_FrameNavigationStarting,
                             ICoreWebView2NavigationStartingEventHandler*, EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_FrameNavigationStarting, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_FrameNavigationCompleted,
                             ICoreWebView2NavigationCompletedEventHandler*, EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_FrameNavigationCompleted, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_ScriptDialogOpening, ICoreWebView2ScriptDialogOpeningEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_ScriptDialogOpening, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_PermissionRequested, ICoreWebView2PermissionRequestedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_PermissionRequested, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_ProcessFailed, ICoreWebView2ProcessFailedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_ProcessFailed, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(RemoveScriptToExecuteOnDocumentCreated, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(ExecuteScript, LPCWSTR, ICoreWebView2ExecuteScriptCompletedHandler*)
    STAND_IN_NOT_IMPLEMENTED(CapturePreview, COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT, IStream*,
                             ICoreWebView2CapturePreviewCompletedHandler*)
    STAND_IN_NOT_IMPLEMENTED(Reload)
    STAND_IN_NOT_IMPLEMENTED(PostWebMessageAsJson, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(PostWebMessageAsString, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(add_WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_WebMessageReceived, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(CallDevToolsProtocolMethod, LPCWSTR, LPCWSTR,
                             ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*)
    STAND_IN_NOT_IMPLEMENTED(get_BrowserProcessId, UINT32*)
    STAND_IN_NOT_IMPLEMENTED(get_CanGoBack, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(get_CanGoForward, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(GoBack)
    STAND_IN_NOT_IMPLEMENTED(GoForward)
    STAND_IN_NOT_IMPLEMENTED(GetDevToolsProtocolEventReceiver, LPCWSTR,
                             ICoreWebView2DevToolsProtocolEventReceiver**)
    STAND_IN_NOT_IMPLEMENTED(Stop)
    STAND_IN_NOT_IMPLEMENTED(remove_NewWindowRequested, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_DocumentTitleChanged,
                             ICoreWebView2DocumentTitleChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_DocumentTitleChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(get_DocumentTitle, LPWSTR*)
    STAND_IN_NOT_IMPLEMENTED(AddHostObjectToScript, LPCWSTR, VARIANT*)
    STAND_IN_NOT_IMPLEMENTED(RemoveHostObjectFromScript, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(OpenDevToolsWindow)
    STAND_IN_NOT_IMPLEMENTED(add_ContainsFullScreenElementChanged,
                             ICoreWebView2ContainsFullScreenElementChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_ContainsFullScreenElementChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(get_ContainsFullScreenElement, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(remove_WebResourceRequested, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(RemoveWebResourceRequestedFilter, const LPCWSTR,
                             const COREWEBVIEW2_WEB_RESOURCE_CONTEXT)
    STAND_IN_NOT_IMPLEMENTED(add_WindowCloseRequested,
                             ICoreWebView2WindowCloseRequestedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_WindowCloseRequested, EventRegistrationToken)

  private:
    // The engine raises its events to the last handler added of each kind;
    // the shell adds one.
    template <typename Handler>
    HRESULT keep_handler(Handler* handler, EventRegistrationToken* token, ComPtr<Handler>& kept,
                         const char* count) {
        // A null handler or token pointer fails with E_POINTER and leaves any stored handler as it
        // was.
        if (!handler || !token) {
            return E_POINTER;
        }
        // Replaces any earlier handler of this kind, which the ComPtr then releases.
        kept = handler;
        *token = next_token();
        // Each successful add appends one entry under `count`. Two adds of one kind show as two
        // entries, though only the last handler is raised.
        Engine::instance().append(count, true);
        return S_OK;
    }

    ComPtr<ICoreWebView2Settings> settings_;
};

}  // namespace

// Each call makes a separate web view with its own settings object, but the handlers and filters
// it keeps live in the one Engine.
ComPtr<ICoreWebView2> make_webview() {
    return make_object<WebView>();
}

}  // namespace velmorant::testing::stand_in
