/*
 * Reads a window's geometry, title, icons, visibility, style and DPI through Win32 into JSON. It
 * can also resize a window by its client area. window_facts gathers everything in one call, and
 * resize_window sets the outer size so the client area reaches the asked size, then reads the
 * facts again.
 */
#include "window_facts.hpp"

#include <string>

#include "platform/windows/utf8.hpp"

namespace velmorant::testing::stand_in {

namespace {

json::Value number(long value) {
    return json::Value(static_cast<std::int64_t>(value));
}

json::Value size_value(long width, long height) {
    return json::Array{number(width), number(height)};
}

std::string title_of(HWND window) {
    // Leaves room for the terminating null that GetWindowTextW writes, then shrinks to the count
    // it actually copied.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    return platform::windows::to_utf8(title);
}

// The window's own answer, from a zeroed record: the sizes it sets itself.
MINMAXINFO min_max_info(HWND window) {
    MINMAXINFO info{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

bool has_icon(HWND window, WPARAM kind) {
    // WM_GETICON answers with the icon handle, so a nonzero result means an icon of that kind is
    // set.
    return SendMessageW(window, WM_GETICON, kind, 0) != 0;
}

}  // namespace

json::Value rect_value(const RECT& rect) {
    return json::Array{number(rect.left), number(rect.top), number(rect.right),
                       number(rect.bottom)};
}

json::Value window_facts(HWND window) {
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Uses the nearest monitor even when the window lies off every screen.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    MINMAXINFO limits = min_max_info(window);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    return json::Object{
        {"client", size_value(client.right - client.left, client.bottom - client.top)},
        {"window", rect_value(outer)},
        {"monitor", rect_value(monitor.rcMonitor)},
        {"work_area", rect_value(monitor.rcWork)},
        {"min_track", size_value(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y)},
        {"title", title_of(window)},
        {"big_icon", has_icon(window, ICON_BIG)},
        {"small_icon", has_icon(window, ICON_SMALL)},
        {"class_icon", GetClassLongPtrW(window, GCLP_HICON) != 0},
        {"visible", IsWindowVisible(window) != FALSE},
        {"foreground", GetForegroundWindow() == window},
        {"overlapped_window", (style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW},
        {"dpi", json::Value(static_cast<std::uint64_t>(GetDpiForWindow(window)))},
    };
}

json::Value resize_window(HWND window, int width, int height) {
    RECT client{}, outer{};
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    // Client rects start at 0,0, so client.right is the client width. An 816 by 639 window around
    // an 800 by 600 client has a 16 by 39 frame, so asking for 1024 by 768 sets the window to 1040
    // by 807.
    const long frame_width = (outer.right - outer.left) - client.right;
    const long frame_height = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(window, nullptr, 0, 0, width + frame_width, height + frame_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return window_facts(window);
}

}  // namespace velmorant::testing::stand_in
