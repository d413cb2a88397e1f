#include "shell/webkitgtk/external_drops.hpp"

#include <gtk/gtk.h>

namespace velmorant::shell::webkitgtk {

namespace {

// The engine's drag handlers on the view run after those connected here, so
// a drag taken here ends the emission before the engine sees it: a handled
// motion or drop stops it, a leave is stopped by name.

// GTK knows the widget that a drag started from only when it started in this
// program.
bool from_another_program(GdkDragContext* context) {
    return gtk_drag_get_source_widget(context) == nullptr;
}

gboolean on_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
    if (!from_another_program(context)) {
        return FALSE;
    }
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);
    return TRUE;
}

void on_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
    if (from_another_program(context)) {
        g_signal_stop_emission_by_name(view, "drag-leave");
    }
}

gboolean on_drop(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
    if (!from_another_program(context)) {
        return FALSE;
    }
    gtk_drag_finish(context, FALSE, FALSE, time);
    return TRUE;
}

}  // namespace

void take_external_drops(WebKitWebView* view) {
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), nullptr);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), nullptr);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), nullptr);
}

}  // namespace velmorant::shell::webkitgtk
