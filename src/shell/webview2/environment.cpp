/*
 * Starts the engine's environment. It builds the completion handler, the options and the profile
 * folder, then calls the loader's create. A failed start, a failed completion, and a completion
 * without an environment each end the process through stop_startup.
 */
#include "shell/webview2/environment.hpp"

#include <filesystem>
#include <utility>

#include "platform/windows/known_folder.hpp"
#include "platform/windows/utf8.hpp"
#include "shell/webview2/com_callback.hpp"
#include "shell/webview2/engine_text.hpp"
#include "shell/webview2/environment_options.hpp"

namespace velmorant::shell::webview2 {

namespace {

std::filesystem::path data_folder(std::string_view identifier) {
    auto folder = platform::windows::known_folder(FOLDERID_LocalAppData);
    if (!folder) {
        stop_startup(folder.error());
    }
    return *folder / platform::windows::to_wide(identifier);
}

}  // namespace

void create_environment(CreateEnvironment create, std::string_view identifier,
                        EnvironmentMade made) {
    auto handler = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
        [made = std::move(made)](HRESULT result, ICoreWebView2Environment* environment) {
            // A success that still hands over no environment is treated as a failure, reported as
            // E_FAIL so the stop has an error text.
            if (FAILED(result) || environment == nullptr) {
                stop_startup(FAILED(result) ? result : E_FAIL);
            }
            // ComPtr's constructor adds a reference of its own, which the callee then owns.
            made(ComPtr<ICoreWebView2Environment>(environment));
            return S_OK;
        });
    auto options = make_environment_options();
    // The path from data_folder is a temporary that lives until the whole call ends, so its c_str
    // stays valid while create reads it.
    const HRESULT started =
        create(nullptr, data_folder(identifier).c_str(), options.Get(), handler.Get());
    if (FAILED(started)) {
        stop_startup(started);
    }
}

}  // namespace velmorant::shell::webview2
