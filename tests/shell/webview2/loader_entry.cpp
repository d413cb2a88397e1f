// The loader's entry point, as Microsoft's WebView2Loader.dll exports it:
// it records what the shell asks for and completes with the stand-in's
// environment, later, from the window thread's message loop.
#include <windows.h>

#include <WebView2.h>

#include "co_task_text.hpp"
#include "control_channel.hpp"
#include "engine.hpp"
#include "engine_objects.hpp"
#include "injected_failure.hpp"

namespace velmorant::testing::stand_in {

namespace {

// Reads one string option through `getter` and hands the returned buffer to take_text; a failed
// call records "failed" instead of text.
template <typename Getter>
json::Value option_text(Getter getter) {
    LPWSTR text = nullptr;
    if (FAILED(getter(&text))) {
        return "failed";
    }
    return take_text(text);
}

json::Value option_flag(HRESULT result, BOOL value) {
    return SUCCEEDED(result) ? json::Value(value != FALSE) : json::Value("failed");
}

// The extensions flag only exists on the sixth options interface, so an options object without it
// is recorded as "no such interface" rather than failing.
json::Value extensions_option(ICoreWebView2EnvironmentOptions* options) {
    ComPtr<ICoreWebView2EnvironmentOptions6> six;
    if (FAILED(options->QueryInterface(IID_ICoreWebView2EnvironmentOptions6,
                                       reinterpret_cast<void**>(six.GetAddressOf())))) {
        return "no such interface";
    }
    // The starting TRUE never reaches the record, because a failed getter is recorded as "failed"
    // instead of the flag.
    BOOL enabled = TRUE;
    HRESULT result = six->get_AreBrowserExtensionsEnabled(&enabled);
    return option_flag(result, enabled);
}

json::Value read_options(ICoreWebView2EnvironmentOptions* options) {
    if (!options) {
        // With no options object the record holds JSON null, which differs from an object whose
        // getters failed.
        return nullptr;
    }
    BOOL single_sign_on = TRUE;
    HRESULT sso = options->get_AllowSingleSignOnUsingOSPrimaryAccount(&single_sign_on);
    return json::Object{
        {"arguments",
         option_text([&](LPWSTR* t) { return options->get_AdditionalBrowserArguments(t); })},
        {"language", option_text([&](LPWSTR* t) { return options->get_Language(t); })},
        {"target_version",
         option_text([&](LPWSTR* t) { return options->get_TargetCompatibleBrowserVersion(t); })},
        {"single_sign_on", option_flag(sso, single_sign_on)},
        {"extensions", extensions_option(options)},
    };
}

}  // namespace

}  // namespace velmorant::testing::stand_in

STDAPI CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    using namespace velmorant::testing::stand_in;
    Engine& engine = Engine::instance();
    // Binding first makes the thread that calls the loader the window's thread before any work is
    // posted.
    engine.bind_to_current_thread();
    start_control_channel();
    // The folders and options are recorded even when the handler is null, so the test sees what
    // the shell passed to a call that then fails.
    engine.set("browser_folder", shell_text(browser_folder));
    engine.set("data_folder", shell_text(data_folder));
    engine.set("options", read_options(options));
    if (!handler) {
        return E_POINTER;
    }
    ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> kept(handler);
    // On success and on failure alike, the handler never runs inside this call; it runs later
    // through Engine::post.
    if (HRESULT failure = injected_failure(L"environment"); FAILED(failure)) {
        engine.post([kept, failure] { kept->Invoke(failure, nullptr); });
        return S_OK;
    }
    // Stored in the engine, which is never destroyed, so the environment outlives the posted work
    // and any later use.
    engine.environment = make_environment();
    engine.post([kept] { kept->Invoke(S_OK, Engine::instance().environment.Get()); });
    return S_OK;
}
