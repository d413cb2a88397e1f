/*
 * Builds one top-level window from its settings. Size, minimum size, resizability, decorations,
 * centring and icon are set before the web view is added, and the window is shown last, only if it
 * is visible. The web view shares the given context and content manager. It takes drags from other
 * programs when drag and drop is enabled, and starts loading the local origin's start address.
 * Focus, when asked for, is requested once on the first map.
 */
#include "shell/webkitgtk/main_window.hpp"

#include "shell/local_origin.hpp"
#include "shell/webkitgtk/external_drops.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"
#include "shell/webkitgtk/local_scheme.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

// Rounds a non-negative logical size to the nearest pixel: 799.5 becomes 800, and 799.4 becomes
// 799.
int pixels(double logical) {
    return static_cast<int>(logical + 0.5);
}

// The window manager keeps the window at least this large; GTK counts the
// hints for the inner size, as the settings do.
void set_minimum_size(GtkWindow* window, const WindowSettings& settings) {
    // With neither minimum set, no hint is given. With only one set, the other becomes 0, so only
    // that side is bounded.
    if (!settings.min_width && !settings.min_height) {
        return;
    }
    GdkGeometry geometry{};
    geometry.min_width = pixels(settings.min_width.value_or(0));
    geometry.min_height = pixels(settings.min_height.value_or(0));
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

// The icon's pixels are RGBA rows of exactly width * 4 bytes.
void set_icon(GtkWindow* window, const platform::WindowIcon& icon) {
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    // The rowstride is width * 4 with 8-bit RGBA and alpha, so a 16 by 16 icon reads 1024 bytes.
    GObjectRef<GdkPixbuf> pixbuf(
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                  static_cast<int>(icon.height), static_cast<int>(icon.width) * 4));
    // The pixbuf keeps its own reference to the bytes, so this one can go.
    g_bytes_unref(bytes);
    gtk_window_set_icon(window, pixbuf.get());
}

// Without a window manager nothing gives a new window the focus; asking once
// it is on screen works with and without one.
gboolean focus_when_mapped(GtkWidget* window, GdkEvent*, gpointer) {
    // Disconnected on the first call, so a later map after hide and show does not take focus
    // again.
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(focus_when_mapped),
                                         nullptr);
    gtk_window_present(GTK_WINDOW(window));
    // FALSE lets other map-event handlers run as well.
    return FALSE;
}

GtkWidget* create_web_view(const WindowSettings& settings, WebKitWebContext* context,
                           WebKitUserContentManager* content) {
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, nullptr));
    if (settings.drag_drop_enabled) {
        take_external_drops(WEBKIT_WEB_VIEW(view));
    }
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view),
                             shell::start_address(LOCAL_ORIGIN, settings.url).c_str());
    return view;
}

}  // namespace

GtkWindow* create_window(const WindowSettings& settings, WebKitWebContext* context,
                         WebKitUserContentManager* content, const platform::WindowIcon* icon) {
    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, settings.title.c_str());
    gtk_window_set_default_size(window, pixels(settings.width), pixels(settings.height));
    set_minimum_size(window, settings);
    gtk_window_set_resizable(window, settings.resizable);
    gtk_window_set_decorated(window, settings.decorations);
    if (settings.center) {
        gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    }
    if (icon) {
        set_icon(window, *icon);
    }
    GtkWidget* view = create_web_view(settings, context, content);
    gtk_container_add(GTK_CONTAINER(window), view);
    // The view is shown now, so it appears together with the window whenever the window is shown.
    // A window that is not visible stays hidden with it.
    gtk_widget_show(view);
    if (settings.focus) {
        g_signal_connect(window, "map-event", G_CALLBACK(focus_when_mapped), nullptr);
    }
    if (settings.visible) {
        gtk_widget_show(GTK_WIDGET(window));
    }
    return window;
}

}  // namespace velmorant::shell::webkitgtk
