/*
 * Stands in for the web view's settings object, with one class answering for four settings
 * interfaces. Only three setters do anything: each checks that it runs on the window thread and
 * records its flag in the engine under a fixed name. Every other property is left unimplemented.
 */
#include <windows.h>

#include <WebView2.h>

#include "engine.hpp"
#include "engine_objects.hpp"

namespace velmorant::testing::stand_in {

namespace {

// Records the flags the shell sets, each under its own name.
class Settings : public ComObject<ICoreWebView2Settings4> {
  public:
    // Lists the four settings interface IDs that this one object answers to.
    Settings()
        : ComObject({&IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2,
                     &IID_ICoreWebView2Settings3, &IID_ICoreWebView2Settings4}) {}

    HRESULT STDMETHODCALLTYPE put_IsScriptEnabled(BOOL enabled) override {
        return note("script_enabled", enabled);
    }
    HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) override {
        return note("zoom_control_enabled", enabled);
    }
    HRESULT STDMETHODCALLTYPE put_IsGeneralAutofillEnabled(BOOL enabled) override {
        return note("general_autofill_enabled", enabled);
    }

    STAND_IN_NOT_IMPLEMENTED(get_IsScriptEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(get_IsWebMessageEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_IsWebMessageEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_AreDefaultScriptDialogsEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_AreDefaultScriptDialogsEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_IsStatusBarEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_IsStatusBarEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_AreDevToolsEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_AreDevToolsEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_AreDefaultContextMenusEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_AreDefaultContextMenusEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_AreHostObjectsAllowed, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_AreHostObjectsAllowed, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_IsZoomControlEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(get_IsBuiltInErrorPageEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_IsBuiltInErrorPageEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_UserAgent, LPWSTR*)
    STAND_IN_NOT_IMPLEMENTED(put_UserAgent, LPCWSTR)
    STAND_IN_NOT_IMPLEMENTED(get_AreBrowserAcceleratorKeysEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_AreBrowserAcceleratorKeysEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_IsPasswordAutosaveEnabled, BOOL*)
    STAND_IN_NOT_IMPLEMENTED(put_IsPasswordAutosaveEnabled, BOOL)
    STAND_IN_NOT_IMPLEMENTED(get_IsGeneralAutofillEnabled, BOOL*)

  private:
    // Off the window thread it returns RPC_E_WRONG_THREAD and records nothing. On it, any nonzero
    // BOOL is recorded as true, so a value of 2 reads back as true.
    HRESULT note(const char* name, BOOL value) {
        if (!on_window_thread(name)) {
            return RPC_E_WRONG_THREAD;
        }
        Engine::instance().set(name, value != FALSE);
        return S_OK;
    }
};

}  // namespace

// Each call makes a new settings object; a web view keeps the one it made when it was constructed.
ComPtr<ICoreWebView2Settings> make_settings() {
    return make_object<Settings>();
}

}  // namespace velmorant::testing::stand_in
