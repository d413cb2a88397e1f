/*
 * Raises NewWindowRequested on the shell's handler with an args object whose only working state is
 * the Handled flag, then reports whether the handler set it. The args start unhandled, so a
 * handler that never calls put_Handled is reported with "handled": false.
 */
#include "new_window_request.hpp"

#include <windows.h>

#include <WebView2.h>

#include "engine.hpp"

namespace velmorant::testing::stand_in {

namespace {

class NewWindowArgs : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
  public:
    NewWindowArgs() : ComObject({&IID_ICoreWebView2NewWindowRequestedEventArgs}) {}

    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        handled_ = handled != FALSE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!handled) {
            return E_POINTER;
        }
        *handled = handled_ ? TRUE : FALSE;
        return S_OK;
    }

    bool handled() const { return handled_; }

    STAND_IN_NOT_IMPLEMENTED(get_Uri, LPWSTR*)
    STAND_IN_NOT_IMPLEMENTED(put_NewWindow, ICoreWebView2*)
    STAND_IN_NOT_IMPLEMENTED(get_NewWindow, ICoreWebView2**)
    STAND_IN_NOT_IMPLEMENTED(get_IsUserInitiated, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(GetDeferral, ICoreWebView2Deferral**)
    STAND_IN_NOT_IMPLEMENTED(get_WindowFeatures, ICoreWebView2WindowFeatures**)

  private:
    // Written by put_Handled and read both by get_Handled and by the raiser after the handler
    // returns.
    bool handled_ = false;
};

}  // namespace

json::Value raise_new_window_request() {
    Engine& engine = Engine::instance();
    if (!engine.new_window_handler) {
        return json::Object{{"raised", false}};
    }
    auto args = make_object<NewWindowArgs>();
    // The handler's HRESULT is widened to a signed 64-bit value, so failure codes stay negative in
    // the answer.
    HRESULT result = engine.new_window_handler->Invoke(engine.webview.Get(), args.Get());
    return json::Object{{"raised", true},
                        {"handler_result", json::Value(static_cast<std::int64_t>(result))},
                        {"handled", args->handled()}};
}

}  // namespace velmorant::testing::stand_in
