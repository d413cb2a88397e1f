#include "shell/webview2/loader.hpp"

#include <filesystem>
#include <string>

#include "platform/system_error.hpp"
#include "platform/windows/system_function.hpp"

namespace velmorant::shell::webview2 {

namespace {

constexpr wchar_t LOADER_FILE[] = L"WebView2Loader.dll";

// The full path of the running executable; the buffer grows until the
// path fits.
Result<std::filesystem::path> executable_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return fail(platform::last_system_error_text());
        }
        if (length < path.size()) {
            path.resize(length);
            return std::filesystem::path(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

Result<CreateEnvironment> load_engine_loader() {
    auto executable = executable_path();
    if (!executable) {
        return Failure{executable.error()};
    }
    const std::filesystem::path loader = executable->parent_path() / LOADER_FILE;
    HMODULE module = LoadLibraryW(loader.c_str());
    if (module == nullptr) {
        return fail(platform::last_system_error_text());
    }
    auto create = platform::windows::system_function<CreateEnvironment>(
        module, "CreateCoreWebView2EnvironmentWithOptions");
    if (create == nullptr) {
        return fail(platform::last_system_error_text());
    }
    return create;
}

}  // namespace velmorant::shell::webview2
