/*
 * Implements the options object that the engine reads when it creates its environment. Each getter
 * hands back a constant: the shell's browser arguments as a freshly allocated copy, empty texts,
 * or FALSE. Each setter returns E_NOTIMPL. The object answers as the base options interface and as
 * version 6. make_environment_options hands out its single starting reference.
 */
#include "shell/webview2/environment_options.hpp"

#include <cstring>
#include <cwchar>

#include "shell/webview2/com_object.hpp"

namespace velmorant::shell::webview2 {

namespace {

// The browser arguments that the web view runs with: the shell's defaults,
// since the windows configure none of their own.
constexpr wchar_t BROWSER_ARGUMENTS[] =
    L"--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
    L" --autoplay-policy=no-user-gesture-required";

// A text that the engine frees with CoTaskMemFree, as the interface wants.
HRESULT give_text(const wchar_t* text, LPWSTR* value) {
    // A null out slot is refused before any allocation.
    if (value == nullptr) {
        return E_POINTER;
    }
    // The length includes the terminator: L"" takes 2 bytes, one wchar_t.
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    *value = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    // On failure the slot holds null, and the engine gets E_OUTOFMEMORY.
    if (*value == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Copies the terminator too, so the engine's copy is a complete string.
    std::memcpy(*value, text, bytes);
    return S_OK;
}

HRESULT give_flag(BOOL flag, BOOL* value) {
    if (value == nullptr) {
        return E_POINTER;
    }
    *value = flag;
    return S_OK;
}

// The options are read by the engine, never changed: every put is refused.
class EnvironmentOptions final
    : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions6> {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        void* offered = nullptr;
        // IUnknown is answered with the base interface pointer, so every query for IUnknown yields
        // the same address.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions)) {
            offered = static_cast<ICoreWebView2EnvironmentOptions*>(this);
        } else if (IsEqualIID(iid, IID_ICoreWebView2EnvironmentOptions6)) {
            // Version 6 is a separate base class, so its pointer differs from the base one; the
            // cast picks the right subobject.
            offered = static_cast<ICoreWebView2EnvironmentOptions6*>(this);
        }
        return answer_query(offered, object);
    }

    HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
        return give_text(BROWSER_ARGUMENTS, value);
    }
    // The empty text is still allocated, so the engine can free it like any other.
    HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return give_text(L"", value); }
    HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
        return give_text(L"", value);
    }
    HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
        return give_flag(FALSE, allow);
    }
    HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* value) override {
        return give_flag(FALSE, value);
    }

    // Every setter ignores its argument and refuses the change.
    HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL) override { return E_NOTIMPL; }
};

}  // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options() {
    ComPtr<ICoreWebView2EnvironmentOptions> options;
    // Attach takes over the count of one that ComObject starts with, adding none.
    options.Attach(new EnvironmentOptions());
    return options;
}

}  // namespace velmorant::shell::webview2
