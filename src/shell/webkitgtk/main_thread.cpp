#include "shell/webkitgtk/main_thread.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

gboolean run_queued(gpointer work) {
    (*static_cast<std::function<void()>*>(work))();
    return G_SOURCE_REMOVE;
}

void delete_queued(gpointer work) {
    delete static_cast<std::function<void()>*>(work);
}

}  // namespace

// g_main_context_invoke would also run the work on a foreign thread that
// manages to acquire the context, which it can once the loop has stopped; an
// idle source never leaves the main thread.
void run_on_main_thread(std::function<void()> work) {
    GMainContext* context = g_main_context_default();
    if (g_main_context_is_owner(context)) {
        work();
        return;
    }
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_queued, new std::function<void()>(std::move(work)),
                          delete_queued);
    g_source_attach(source, context);
    g_source_unref(source);
}

MainThreadRef::~MainThreadRef() {
    run_on_main_thread([object = object_] { g_object_unref(object); });
}

}  // namespace velmorant::shell::webkitgtk
