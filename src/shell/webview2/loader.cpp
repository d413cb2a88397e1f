/*
 * Finds the engine's create entry. It loads the loader DLL from the application's folder and looks
 * up its export, and returns either failure as the system's last error text.
 */
#include "shell/webview2/loader.hpp"

#include "platform/system_error.hpp"
#include "platform/windows/system_function.hpp"

namespace velmorant::shell::webview2 {

Result<CreateEnvironment> load_engine_loader() {
    HMODULE module =
        LoadLibraryExW(L"WebView2Loader.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    if (module == nullptr) {
        return fail(platform::last_system_error_text());
    }
    auto create = platform::windows::system_function<CreateEnvironment>(
        module, "CreateCoreWebView2EnvironmentWithOptions");
    if (create == nullptr) {
        return fail(platform::last_system_error_text());
    }
    // The module is not freed here, so the returned function pointer stays valid for the process's
    // life.
    return create;
}

}  // namespace velmorant::shell::webview2
