#pragma once

#include <windows.h>

#include <functional>

#include "base/result.hpp"
#include "shell/window_settings.hpp"

namespace velmorant::shell::webview2 {

// What a window tells its owner, on the window's thread.
struct WindowEvents {
    std::function<void()> resized;
    std::function<void()> close_requested;
    std::function<void()> destroyed;
};

// Makes the process aware of each monitor's DPI (per-monitor, version 2),
// so that windows are sized in logical pixels and stay sharp; on a system
// without it, windows are scaled by the system instead. Before any window.
void become_dpi_aware();

// A top-level window from its settings: title, inner size and minimum
// inner size in logical pixels at the window's DPI, centred on its
// monitor's work area, resizable and framed as set, with `icon` (may be
// null). Shown (and focused) when the settings say so. `settings` and
// `events` must outlive the window. Fails with the system's text.
Result<HWND> create_window(const WindowSettings& settings, HICON icon, const WindowEvents& events);

}  // namespace velmorant::shell::webview2
