/*
 * Builds and runs the application on the engine through the Win32 API. The builder makes the
 * process DPI-aware when it is constructed. build loads the engine's loader, enters a
 * single-threaded COM apartment and makes this the main thread, in that order, before handing
 * everything to the application. run opens the configured windows, reports Ready, and asks for the
 * engine's environment; when that is ready, each window gets its web view. It then pumps messages
 * until the last window is destroyed.
 */
#include <objbase.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/windows/icon_image.hpp"
#include "platform/windows/utf8.hpp"
#include "shell/bridge_script.hpp"
#include "shell/webview2/engine_text.hpp"
#include "shell/webview2/environment.hpp"
#include "shell/webview2/loader.hpp"
#include "shell/webview2/main_thread.hpp"
#include "shell/webview2/main_window.hpp"
#include "shell/webview2/web_origin.hpp"
#include "shell/webview2/web_view.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webview2 {

namespace {

using Kind = shell::ShellEvent::Kind;
using platform::windows::OwnedIcon;

// One window and the web view in it.
struct OpenWindow {
    // Held in a heap object because the window keeps using these callbacks for as long as it
    // lives.
    WindowEvents events;
    // Made only after the window exists, so it is null while create_window runs; resized checks
    // for that.
    std::unique_ptr<WebView> view;
};

class Win32Application : public shell::Application {
  public:
    // server_ reads setup_'s assets, identifier and gate after setup_ has been moved in; this
    // works only because setup_ is declared before server_.
    Win32Application(shell::ShellSetup setup, std::shared_ptr<const shell::ManagedState> state,
                     shell::InvokeHandler handler, const std::string& invoke_key,
                     CreateEnvironment create)
        : setup_(std::move(setup)),
          server_{setup_.assets,
                  {std::move(handler), shell::AppHandle(setup_.identifier, std::move(state)),
                   setup_.gate},
                  platform::windows::to_wide(shell::bridge_script(invoke_key, IPC_ENDPOINT))},
          create_(create) {}

    // The windows are made when the loop starts, so none exists before; the
    // web views follow once the engine's environment is ready.
    int run(shell::EventCallback on_event) override {
        // Stored before any window exists, because window callbacks may call emit while the
        // windows are being made.
        on_event_ = std::move(on_event);
        open_windows();
        emit(Kind::Ready);
        // When no settings ask to be created, the run reports Ready and then Exit and returns 0,
        // with no environment and no loop.
        if (open_ == 0) {
            emit(Kind::Exit);
            return 0;
        }
        // The callback runs later, on this thread through the loop, and gives every window's web
        // view the same environment.
        create_environment(create_, setup_.identifier,
                           [this](ComPtr<ICoreWebView2Environment> environment) {
                               for (auto& window : windows_) {
                                   window->view->create(environment);
                               }
                           });
        MSG message{};
        // GetMessageW returns 0 on WM_QUIT and -1 on error; either one ends the loop.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        emit(Kind::Exit);
        // After WM_QUIT, wParam holds the code given to PostQuitMessage, here 0.
        return static_cast<int>(message.wParam);
    }

  private:
    void emit(Kind kind) const {
        if (on_event_) {
            on_event_({kind});
        }
    }

    void open_windows() {
        // One icon is made and shared by every window; a null result is passed on, and
        // create_window accepts null.
        if (setup_.default_window_icon) {
            icon_.reset(platform::windows::make_icon(*setup_.default_window_icon));
        }
        for (const WindowSettings& settings : setup_.windows) {
            if (settings.create) {
                open_window(settings);
            }
        }
    }

    void open_window(const WindowSettings& settings) {
        auto window = std::make_unique<OpenWindow>();
        OpenWindow& opened = *window;
        // The reference stays valid because the OpenWindow lives on the heap and only its
        // unique_ptr moves into windows_.
        opened.events = {
            [&opened] {
                if (opened.view) {
                    opened.view->fit();
                }
            },
            [this] { emit(Kind::WindowCloseRequested); },
            [this] { on_destroyed(); },
        };
        auto made = create_window(settings, icon_.get(), opened.events);
        // stop_startup never returns, so *made is reached only on success.
        if (!made) {
            shell::stop_startup(made.error());
        }
        opened.view = std::make_unique<WebView>(*made, settings, server_);
        windows_.push_back(std::move(window));
        ++open_;
    }

    // The last window closed ends the loop, and with it the run.
    void on_destroyed() {
        emit(Kind::WindowDestroyed);
        // With two windows, the first destruction takes open_ from 2 to 1; the second takes it to
        // 0 and posts the quit.
        if (--open_ == 0) {
            emit(Kind::ExitRequested);
            PostQuitMessage(0);
        }
    }

    shell::ShellSetup setup_;
    // Each WebView holds a reference to this, so it must outlive every view.
    LocalServer server_;
    CreateEnvironment create_;
    shell::EventCallback on_event_;
    OwnedIcon icon_;
    std::vector<std::unique_ptr<OpenWindow>> windows_;
    // The windows made and not yet destroyed.
    int open_ = 0;
};

class Win32ApplicationBuilder : public shell::ApplicationBuilder {
  public:
    // At start, before anything of the program asks the system for a size.
    Win32ApplicationBuilder() { become_dpi_aware(); }

    shell::LocalOrigin local_origin() const override { return LOCAL_ORIGIN; }

    // What can fail before the loop runs fails here: the engine's loader,
    // the thread's COM apartment and the window that takes work for it.
    shell::BuildResult build(shell::ShellSetup setup) override {
        auto create = load_engine_loader();
        if (!create) {
            return Failure{create.error()};
        }
        // Engine objects are made and called on this thread, so it needs a single-threaded
        // apartment.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        if (FAILED(com)) {
            return fail(hresult_text(com));
        }
        if (auto main_thread = become_main_thread(); !main_thread) {
            return Failure{main_thread.error()};
        }
        // The builder's state and handler are moved out, so a build consumes them; the invoke key
        // is copied, so the script and the bridge share it.
        return std::unique_ptr<shell::Application>(std::make_unique<Win32Application>(
            std::move(setup), std::move(state_), std::move(handler_), invoke_key_, *create));
    }
};

}  // namespace

}  // namespace velmorant::shell::webview2

namespace velmorant::shell {

std::unique_ptr<ApplicationBuilder> create_application_builder() {
    return std::make_unique<webview2::Win32ApplicationBuilder>();
}

}  // namespace velmorant::shell
