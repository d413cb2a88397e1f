/*
 * Implements the WebView2 environment that the loader entry hands the shell.
 * `CreateCoreWebView2Controller` records whether the parent is a window and stores it in
 * `Engine::parent` for the control commands. It then completes through the window thread's message
 * loop rather than inside the call, either with a new controller or with the failure that
 * `injected_failure` gives for "controller". `CreateWebResourceResponse` wraps `make_response` so
 * the shell can answer resource requests.
 */
#include <windows.h>

#include <WebView2.h>

#include "engine.hpp"
#include "engine_objects.hpp"
#include "injected_failure.hpp"
#include "resource_response.hpp"

namespace velmorant::testing::stand_in {

namespace {

class Environment : public ComObject<ICoreWebView2Environment> {
  public:
    Environment() : ComObject({&IID_ICoreWebView2Environment}) {}

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!handler) {
            return E_POINTER;
        }
        Engine& engine = Engine::instance();
        engine.set("parent_is_window", IsWindow(parent) != FALSE);
        engine.parent = parent;
        // The ComPtr captured in the posted work keeps the handler alive until Invoke runs, after
        // this call has returned.
        ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> kept(handler);
        if (HRESULT failure = injected_failure(L"controller"); FAILED(failure)) {
            engine.post([kept, failure] { kept->Invoke(failure, nullptr); });
            // The call itself succeeds; the failure reaches the shell only through its handler, as
            // an asynchronous start-up error would.
            return S_OK;
        }
        ComPtr<ICoreWebView2Controller> controller = make_controller();
        engine.post([kept, controller] { kept->Invoke(S_OK, controller.Get()); });
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE
    CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                              ICoreWebView2WebResourceResponse** response) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!response) {
            return E_POINTER;
        }
        *response = make_response(content, status, reason, headers).Detach();
        return S_OK;
    }

    STAND_IN_NOT_IMPLEMENTED(get_BrowserVersionString, LPWSTR*)
    STAND_IN_NOT_IMPLEMENTED(add_NewBrowserVersionAvailable,
                             ICoreWebView2NewBrowserVersionAvailableEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_NewBrowserVersionAvailable, EventRegistrationToken)
};

}  // namespace

ComPtr<ICoreWebView2Environment> make_environment() {
    return make_object<Environment>();
}

}  // namespace velmorant::testing::stand_in
