#pragma once

#include <glib-object.h>

#include <memory>

namespace velmorant::shell::webkitgtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject, on the thread that owns the reference.
template <typename T>
using GObjectRef = std::unique_ptr<T, GObjectUnref>;

}  // namespace velmorant::shell::webkitgtk
