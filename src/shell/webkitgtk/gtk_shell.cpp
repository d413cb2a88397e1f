/*
 * Runs the shell on GTK. The builder checks that GTK can open a display and makes the application.
 * The application's run starts the main loop with one high-priority idle task. That task builds
 * the web context, registers the local and bridge schemes, injects the bridge script into every
 * frame at document start, opens each window marked for creation and labels its view, then reports
 * Ready. Windows are counted as they open and as they are destroyed, and a count of zero ends the
 * loop. run then reports Exit and returns 0.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "shell/bridge_script.hpp"
#include "shell/webkitgtk/bridge_scheme.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"
#include "shell/webkitgtk/local_scheme.hpp"
#include "shell/webkitgtk/main_window.hpp"
#include "shell/webkitgtk/web_context.hpp"
#include "shell/webview_shell.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

using Kind = shell::ShellEvent::Kind;

class GtkApplication : public shell::Application {
  public:
    // bridge_ reads the identifier and gate from setup_ after setup_ has been moved in. This holds
    // because setup_ is declared before bridge_.
    GtkApplication(shell::ShellSetup setup, std::shared_ptr<const shell::ManagedState> state,
                   shell::InvokeHandler handler, std::string invoke_key)
        : setup_(std::move(setup)),
          bridge_{std::move(invoke_key), std::move(handler),
                  shell::AppHandle(setup_.identifier, std::move(state)), setup_.gate} {}

    // The windows are made by the loop's first work, so none exists before
    // the loop runs.
    int run(shell::EventCallback on_event) override {
        on_event_ = std::move(on_event);
        // High priority puts window creation ahead of other pending work once gtk_main starts.
        // Returning G_SOURCE_REMOVE makes it run only once.
        g_idle_add_full(G_PRIORITY_HIGH, open_windows, this, nullptr);
        gtk_main();
        // Reached once gtk_main_quit has been called, either by the last window's destroy or
        // because no window was opened.
        emit(Kind::Exit);
        return 0;
    }

  private:
    // With an empty callback, events are dropped.
    void emit(Kind kind) const {
        if (on_event_) {
            on_event_({kind});
        }
    }

    // serve_bridge takes bridge_ by address and serve_local_origin takes setup_.assets by
    // reference, both members, so this application must outlive the context.
    void prepare_web_engine() {
        web_context_ = make_web_context(setup_.identifier, setup_.test_certificate);
        serve_local_origin(web_context_.get(), setup_.assets);
        serve_bridge(web_context_.get(), bridge_);
        content_.reset(webkit_user_content_manager_new());
        WebKitUserScript* script =
            webkit_user_script_new(shell::bridge_script(bridge_.invoke_key, IPC_ENDPOINT).c_str(),
                                   WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_.get(), script);
        // The content manager keeps its own reference to the script, so this one is dropped.
        webkit_user_script_unref(script);
    }

    static gboolean open_windows(gpointer data) {
        auto& self = *static_cast<GtkApplication*>(data);
        self.prepare_web_engine();
        const platform::WindowIcon* icon =
            self.setup_.default_window_icon ? &*self.setup_.default_window_icon : nullptr;
        for (const WindowSettings& settings : self.setup_.windows) {
            if (settings.create) {
                GtkWindow* window =
                    create_window(settings, self.web_context_.get(), self.content_.get(), icon);
                // create_window makes the web view the window's only child, so the bin's child is
                // the view.
                label_web_view(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window))), settings.label);
                // data is this application, which the handlers reach after this task returns, so
                // it must outlive its windows.
                g_signal_connect(window, "delete-event", G_CALLBACK(on_close_requested), data);
                g_signal_connect(window, "destroy", G_CALLBACK(on_destroyed), data);
                ++self.open_windows_;
            }
        }
        self.emit(Kind::Ready);
        // With no window created, nothing would ever be destroyed to end the loop, so it ends
        // here. run then reports Exit without ExitRequested.
        if (self.open_windows_ == 0) {
            gtk_main_quit();
        }
        return G_SOURCE_REMOVE;
    }

    static gboolean on_close_requested(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<GtkApplication*>(data)->emit(Kind::WindowCloseRequested);
        // FALSE lets the default handler destroy the window, which then reaches on_destroyed.
        return FALSE;
    }

    // The last window closed ends the loop, and with it the run.
    static void on_destroyed(GtkWidget*, gpointer data) {
        auto& self = *static_cast<GtkApplication*>(data);
        self.emit(Kind::WindowDestroyed);
        // Counts down each destroyed window. ExitRequested is sent only when the last one goes.
        if (--self.open_windows_ == 0) {
            self.emit(Kind::ExitRequested);
            gtk_main_quit();
        }
    }

    shell::ShellSetup setup_;
    Bridge bridge_;
    shell::EventCallback on_event_;
    GObjectRef<WebKitWebContext> web_context_;
    GObjectRef<WebKitUserContentManager> content_;
    int open_windows_ = 0;
};

class GtkApplicationBuilder : public shell::ApplicationBuilder {
  public:
    shell::LocalOrigin local_origin() const override { return LOCAL_ORIGIN; }

    shell::BuildResult build(shell::ShellSetup setup) override {
        // A display that cannot be opened comes back as a failed build, not as a GTK abort.
        if (!gtk_init_check(nullptr, nullptr)) {
            return fail("GTK cannot open a display");
        }
        return std::unique_ptr<shell::Application>(std::make_unique<GtkApplication>(
            std::move(setup), std::move(state_), std::move(handler_), invoke_key_));
    }
};

}  // namespace

}  // namespace velmorant::shell::webkitgtk

namespace velmorant::shell {

std::unique_ptr<ApplicationBuilder> create_application_builder() {
    return std::make_unique<webkitgtk::GtkApplicationBuilder>();
}

}  // namespace velmorant::shell
