/*
 * Provides the GTK and WebKitGTK application behind shell::Application. The builder checks the
 * display and hands over the context, state, handler and invoke key. run queues open_windows as
 * the loop's first high-priority work. open_windows sets up the shared web context, the local and
 * bridge schemes and the injected bridge script, then makes each window marked for creation.
 * Window signals are passed on as shell events, and a count of open windows ends the loop at zero,
 * after which run emits Exit.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "platform/linux/gtk/bridge_scheme.hpp"
#include "platform/linux/gtk/gobject_ref.hpp"
#include "platform/linux/gtk/local_scheme.hpp"
#include "platform/linux/gtk/main_window.hpp"
#include "platform/linux/gtk/web_context.hpp"
#include "shell/bridge_script.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::gtk {

namespace {

using Kind = shell::ShellEvent::Kind;

class GtkApplication : public shell::Application {
  public:
    GtkApplication(ApplicationContext context, std::shared_ptr<const shell::ManagedState> state,
                   shell::InvokeHandler handler, std::string invoke_key)
        : context_(std::move(context)),
          authority_(std::move(context_.permissions)),
          bridge_{std::move(invoke_key), std::move(handler),
                  shell::AppHandle(context_.config.identifier, std::move(state)), &authority_} {}

    // The windows are made by the loop's first work, so none exists before
    // the loop runs.
    int run(shell::EventCallback on_event) override {
        on_event_ = std::move(on_event);
        // G_PRIORITY_HIGH puts window creation ahead of other waiting work once gtk_main starts.
        g_idle_add_full(G_PRIORITY_HIGH, open_windows, this, nullptr);
        gtk_main();
        emit(Kind::Exit);
        return 0;
    }

  private:
    void emit(Kind kind) const {
        if (on_event_) {
            on_event_({kind});
        }
    }

    void prepare_web_engine() {
        web_context_ = make_web_context(context_.config.identifier);
        serve_local_origin(web_context_.get(), context_.assets);
        serve_bridge(web_context_.get(), bridge_);
        content_.reset(webkit_user_content_manager_new());
        // The script runs at document start in every frame, so the bridge exists before any page
        // script.
        WebKitUserScript* script = webkit_user_script_new(
            shell::bridge_script(bridge_.invoke_key).c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_.get(), script);
        webkit_user_script_unref(script);
    }

    static gboolean open_windows(gpointer data) {
        auto& self = *static_cast<GtkApplication*>(data);
        self.prepare_web_engine();
        const WindowIcon* icon =
            self.context_.default_window_icon ? &*self.context_.default_window_icon : nullptr;
        for (const WindowSettings& settings : self.context_.config.windows) {
            if (settings.create) {
                GtkWindow* window =
                    create_window(settings, self.web_context_.get(), self.content_.get(), icon);
                label_web_view(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))), settings.label);
                g_signal_connect(window, "delete-event", G_CALLBACK(on_close_requested), data);
                g_signal_connect(window, "destroy", G_CALLBACK(on_destroyed), data);
                ++self.open_windows_;
            }
        }
        // Ready is emitted even when no window was made; the loop then quits at once and run emits
        // Exit straight after.
        self.emit(Kind::Ready);
        if (self.open_windows_ == 0) {
            gtk_main_quit();
        }
        return G_SOURCE_REMOVE;
    }

    static gboolean on_close_requested(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<GtkApplication*>(data)->emit(Kind::WindowCloseRequested);
        // Returning FALSE lets GTK go on to destroy the window, which then reaches on_destroyed.
        return FALSE;
    }

    // The last window closed ends the loop, and with it the run.
    static void on_destroyed(GtkWidget*, gpointer data) {
        auto& self = *static_cast<GtkApplication*>(data);
        self.emit(Kind::WindowDestroyed);
        // Only the last counted window emits ExitRequested; closing one of several emits just
        // WindowDestroyed.
        if (--self.open_windows_ == 0) {
            self.emit(Kind::ExitRequested);
            gtk_main_quit();
        }
    }

    ApplicationContext context_;
    GuardedAuthority authority_;
    Bridge bridge_;
    shell::EventCallback on_event_;
    GObjectRef<WebKitWebContext> web_context_;
    GObjectRef<WebKitUserContentManager> content_;
    int open_windows_ = 0;
};

class GtkApplicationBuilder : public shell::ApplicationBuilder {
  public:
    shell::BuildResult build(ApplicationContext context) override {
        // Without a usable display the failure is returned as a build error instead of stopping
        // the process.
        if (!gtk_init_check(nullptr, nullptr)) {
            return shell::BuildError{"GTK cannot open a display"};
        }
        return std::make_unique<GtkApplication>(std::move(context), std::move(state_),
                                                std::move(handler_), invoke_key_);
    }
};

}  // namespace

}  // namespace velmorant::gtk

namespace velmorant::shell {

std::unique_ptr<ApplicationBuilder> create_application_builder() {
    return std::make_unique<gtk::GtkApplicationBuilder>();
}

}  // namespace velmorant::shell
