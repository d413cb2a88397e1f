/*
 * Makes and runs the shell's top-level windows. A single class is registered once. Each window
 * gets a heap WindowState that holds references to its settings and events, so both must outlive
 * the window. The procedure stores that state at WM_NCCREATE. It routes the minimum size, DPI
 * changes, size, close and destroy messages to the settings and events, and deletes the state at
 * WM_NCDESTROY. Sizes in the settings are logical pixels, converted at the window's DPI.
 * become_dpi_aware belongs before the first window, since per-monitor sizing relies on the
 * process's awareness.
 */
#include "shell/webview2/main_window.hpp"

#include <cmath>

#include "platform/system_error.hpp"
#include "platform/windows/system_function.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::shell::webview2 {

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"VelmorantWindow";
// At 96 DPI one logical pixel is one physical pixel.
constexpr double LOGICAL_DPI = 96.0;

// What the window procedure needs of one window; lives as long as it.
struct WindowState {
    const WindowSettings& settings;
    const WindowEvents& events;
};

int physical(double logical, UINT dpi) {
    // For example, 800 logical pixels at 144 DPI give 800 × 144 / 96 = 1200; lround rounds halves
    // away from zero.
    return static_cast<int>(std::lround(logical * dpi / LOGICAL_DPI));
}

// The outer size of a window whose inner size is the logical size given.
SIZE outer_size(double width, double height, DWORD style, UINT dpi) {
    RECT rect{0, 0, physical(width, dpi), physical(height, dpi)};
    // Grows the client rectangle by the frame of `style` at `dpi`, with no menu and no extended
    // style, so the result is the outer size.
    AdjustWindowRectExForDpi(&rect, style, FALSE, 0, dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

DWORD window_style(const WindowSettings& settings) {
    // Without decorations the window is a popup that keeps a resizing frame. A window that is not
    // resizable loses the frame and the maximize box in both cases.
    DWORD style = settings.decorations ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_THICKFRAME;
    if (!settings.resizable) {
        style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    }
    return style;
}

void notify(const std::function<void()>& event) {
    // An unset event is skipped.
    if (event) {
        event();
    }
}

LRESULT on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE, such as the first WM_GETMINMAXINFO, and any after WM_NCDESTROY
    // get only the default handling.
    if (state == nullptr) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    switch (message) {
        case WM_GETMINMAXINFO: {
            const WindowSettings& settings = state->settings;
            // Applied only when a minimum is set; a missing dimension counts as 0, which leaves
            // just the frame's size.
            if (settings.min_width || settings.min_height) {
                // Computed at the current DPI each time, so the minimum follows the window across
                // monitors.
                SIZE least =
                    outer_size(settings.min_width.value_or(0), settings.min_height.value_or(0),
                               window_style(settings), GetDpiForWindow(window));
                auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
                info->ptMinTrackSize = {least.cx, least.cy};
            }
            return 0;
        }
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            // Takes the rectangle the system suggests for the new DPI, which keeps the window's
            // logical size.
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SIZE:
            notify(state->events.resized);
            return 0;
        case WM_CLOSE:
            notify(state->events.close_requested);
            // Falls through to DefWindowProcW, which destroys the window, so a close always goes
            // ahead after the event.
            break;
        case WM_DESTROY:
            notify(state->events.destroyed);
            return 0;
        case WM_NCDESTROY:
            // Cleared before the delete, so any later message takes the default path instead of
            // reaching freed state.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            delete state;
            break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // lpCreateParams is the WindowState that create_window passed to CreateWindowExW.
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    return on_message(window, message, wparam, lparam);
}

bool register_window_class() {
    // The static is initialised once, so the class is registered at most once, and a failed
    // registration is never retried.
    static const bool registered = [] {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = window_procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        window_class.lpszClassName = WINDOW_CLASS;
        return RegisterClassExW(&window_class) != 0;
    }();
    return registered;
}

// Sized at the DPI of the monitor the system put the window on, and
// centred on that monitor's work area when the settings say so.
void place(HWND window, const WindowSettings& settings, DWORD style) {
    const UINT dpi = GetDpiForWindow(window);
    const SIZE size = outer_size(settings.width, settings.height, style, dpi);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    POINT at{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (settings.center &&
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& work = monitor.rcWork;
        // For example, a work area from 0 to 1920 with a width of 1200 puts the left edge at 360.
        // A window larger than the work area starts before its edge.
        at = {work.left + (work.right - work.left - size.cx) / 2,
              work.top + (work.bottom - work.top - size.cy) / 2};
    } else {
        // Without centring, the position the system chose is kept and only the size is set.
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(window, nullptr, at.x, at.y, size.cx, size.cy, flags);
}

void show(HWND window, const WindowSettings& settings) {
    if (!settings.visible) {
        return;
    }
    // An unfocused window is shown without activation, so it does not take focus from the current
    // window.
    ShowWindow(window, settings.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    if (settings.focus) {
        SetForegroundWindow(window);
        SetFocus(window);
    }
}

}  // namespace

void become_dpi_aware() {
    using SetAwareness = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    // Looked up at run time, so on systems without this function the call is skipped and the
    // process keeps its default awareness.
    auto set_awareness = platform::windows::system_function<SetAwareness>(
        GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
    if (set_awareness != nullptr) {
        set_awareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
}

Result<HWND> create_window(const WindowSettings& settings, HICON icon, const WindowEvents& events) {
    if (!register_window_class()) {
        return fail(platform::last_system_error_text());
    }
    const DWORD style = window_style(settings);
    // Owned by the window from here on, and deleted at its WM_NCDESTROY.
    auto* state = new WindowState{settings, events};
    HWND window =
        CreateWindowExW(0, WINDOW_CLASS, platform::windows::to_wide(settings.title).c_str(), style,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                        nullptr, GetModuleHandleW(nullptr), state);
    // A window that failed after its first message has deleted the state
    // already; one that never got that far leaves it behind.
    if (window == nullptr) {
        return fail(platform::last_system_error_text());
    }
    if (icon != nullptr) {
        // The same icon serves as both the large and the small icon.
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Sized only after creation, because the window's DPI is known once the system has put it on a
    // monitor.
    place(window, settings, style);
    show(window, settings);
    return window;
}

}  // namespace velmorant::shell::webview2
