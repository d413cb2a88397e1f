#include "shell/webview2/main_thread.hpp"

#include <windows.h>

#include "platform/system_error.hpp"

namespace velmorant::shell::webview2 {

namespace {

constexpr UINT RUN_WORK = WM_APP;
constexpr wchar_t WINDOW_CLASS[] = L"VelmorantMainThread";

DWORD main_thread_id = 0;
HWND work_window = nullptr;

LRESULT CALLBACK on_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != RUN_WORK) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lparam));
    (*work)();
    return 0;
}

}  // namespace

// A message-only window receives the work: unlike messages posted to the
// thread, its messages are also dispatched by the modal loops that moving
// or resizing a window runs.
Result<void> become_main_thread() {
    main_thread_id = GetCurrentThreadId();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = on_message;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = WINDOW_CLASS;
    RegisterClassW(&window_class);
    work_window = CreateWindowExW(0, WINDOW_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  window_class.hInstance, nullptr);
    if (work_window == nullptr) {
        return fail(platform::last_system_error_text());
    }
    return {};
}

void run_on_main_thread(std::function<void()> work) {
    if (GetCurrentThreadId() == main_thread_id) {
        work();
        return;
    }
    auto* queued = new std::function<void()>(std::move(work));
    PostMessageW(work_window, RUN_WORK, 0, reinterpret_cast<LPARAM>(queued));
}

}  // namespace velmorant::shell::webview2
