#pragma once

#include <webkit2/webkit2.h>

namespace velmorant::shell::webkitgtk {

// The window takes the drags that come from other programs (files, links,
// text) instead of the web engine, which would open a dropped link in place
// of the page: over the view they are shown no drop action, and a drop is
// finished as refused without its data being read. Drags that start in the
// view itself, the page's own drag and drop, reach the engine as before.
// Called once, on a view just made.
void take_external_drops(WebKitWebView* view);

}  // namespace velmorant::shell::webkitgtk
