/*
 * Implements the WebView2 controller that the shell receives from the environment. Construction
 * makes the web view through `make_webview` and publishes it in `Engine::webview`, so events
 * raised later by control commands reach the same object the shell gets from `get_CoreWebView2`.
 * The implemented setters only write what the shell asked for into the engine's record: each
 * bounds change and each focus move is appended to a list, while the external-drop flag is kept as
 * a single fact. Every other method of the four controller interfaces is declared with
 * STAND_IN_NOT_IMPLEMENTED.
 */
#include <windows.h>

#include <WebView2.h>

#include "engine.hpp"
#include "engine_objects.hpp"
#include "window_facts.hpp"

namespace velmorant::testing::stand_in {

namespace {

class Controller : public ComObject<ICoreWebView2Controller4> {
  public:
    // The four IIDs given to ComObject are those of Controller through Controller4, all of which
    // this class implements by deriving from ICoreWebView2Controller4. Each new controller
    // overwrites Engine::webview, so events go to the newest controller's web view.
    Controller()
        : ComObject({&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2,
                     &IID_ICoreWebView2Controller3, &IID_ICoreWebView2Controller4}),
          webview_(make_webview()) {
        Engine::instance().webview = webview_;
    }

    // Each call appends, so the record keeps every bounds the shell set, in order, not just the
    // last; rect_value turns the RECT into JSON.
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        Engine::instance().append("bounds", rect_value(bounds));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        if (!webview) {
            return E_POINTER;
        }
        // CopyTo adds a reference for the caller to release, while the controller keeps its own.
        return webview_.CopyTo(webview);
    }

    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // The reason is recorded as its integer value, so the test compares against the numbers of
        // COREWEBVIEW2_MOVE_FOCUS_REASON.
        Engine::instance().append("focus_moves", json::Value(static_cast<int>(reason)));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override {
        STAND_IN_WINDOW_THREAD_ONLY();
        // set replaces any earlier value, so only the last call shows in the record.
        Engine::instance().set("external_drop", allow != FALSE);
        return S_OK;
    }

    STAND_IN_NOT_IMPLEMENTED(get_IsVisible, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_IsVisible, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_Bounds, RECT*)
    STAND_IN_NOT_IMPLEMENTED(get_ZoomFactor, double*)
    STAND_IN_NOT_IMPLEMENTED(put_ZoomFactor, double)
    STAND_IN_NOT_IMPLEMENTED(add_ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_ZoomFactorChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(SetBoundsAndZoomFactor, RECT, double)
    STAND_IN_NOT_IMPLEMENTED(add_MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_MoveFocusRequested, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_GotFocus, ICoreWebView2FocusChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_GotFocus, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_LostFocus, ICoreWebView2FocusChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_LostFocus, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(add_AcceleratorKeyPressed,
                             ICoreWebView2AcceleratorKeyPressedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_AcceleratorKeyPressed, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(get_ParentWindow, HWND*)
    STAND_IN_NOT_IMPLEMENTED(put_ParentWindow, HWND)
    STAND_IN_NOT_IMPLEMENTED(NotifyParentWindowPositionChanged)
    STAND_IN_NOT_IMPLEMENTED(Close)
    STAND_IN_NOT_IMPLEMENTED(get_DefaultBackgroundColor, COREWEBVIEW2_COLOR*)
    STAND_IN_NOT_IMPLEMENTED(put_DefaultBackgroundColor, COREWEBVIEW2_COLOR)
    STAND_IN_NOT_IMPLEMENTED(get_RasterizationScale, double*)
    STAND_IN_NOT_IMPLEMENTED(put_RasterizationScale, double)
    STAND_IN_NOT_IMPLEMENTED(get_ShouldDetectMonitorScaleChanges, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_ShouldDetectMonitorScaleChanges, BOOL)
    STAND_IN_NOT_IMPLEMENTED(add_RasterizationScaleChanged,
                             ICoreWebView2RasterizationScaleChangedEventHandler*,
                             EventRegistrationToken*)
    STAND_IN_NOT_IMPLEMENTED(remove_RasterizationScaleChanged, EventRegistrationToken)
    STAND_IN_NOT_IMPLEMENTED(get_BoundsMode, COREWEBVIEW2_BOUNDS_MODE*)
    STAND_IN_NOT_IMPLEMENTED(put_BoundsMode, COREWEBVIEW2_BOUNDS_MODE)
    STAND_IN_NOT_IMPLEMENTED(get_AllowExternalDrop, BOOL*)

  private:
    // Held for the controller's life, so get_CoreWebView2 hands out the same web view on every
    // call.
    ComPtr<ICoreWebView2> webview_;
};

}  // namespace

// Each call makes a new controller and, with it, a new web view.
ComPtr<ICoreWebView2Controller> make_controller() {
    return make_object<Controller>();
}

}  // namespace velmorant::testing::stand_in
