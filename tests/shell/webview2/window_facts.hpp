#pragma once

#include <windows.h>

#include "json/value.hpp"

namespace velmorant::testing::stand_in {

// `rect` as [left, top, right, bottom].
json::Value rect_value(const RECT& rect);

// What Win32 says of `window`, read on its thread: "client" [w, h],
// "window" and "monitor" and "work_area" [left, top, right, bottom],
// "min_track" [w, h] as the window answers WM_GETMINMAXINFO, "title",
// "big_icon", "small_icon", "class_icon" (present or not), "visible",
// "foreground", "overlapped_window" (all the WS_OVERLAPPEDWINDOW bits), "dpi".
json::Value window_facts(HWND window);

// Asks for an inner size of `width` by `height` as a program would, with
// SetWindowPos, and returns the window's facts afterwards.
json::Value resize_window(HWND window, int width, int height);

}  // namespace velmorant::testing::stand_in
