#include "platform/thread.hpp"

#include <windows.h>

#include "platform/system_error.hpp"
#include "platform/windows/owned_handle.hpp"
#include "platform/windows/system_function.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::platform {

namespace {

// Static initialisation runs on the thread that starts the program.
const DWORD MAIN_THREAD_ID = GetCurrentThreadId();

DWORD WINAPI run_work(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

// The name given with SetThreadDescription; empty when there is none or the
// system cannot tell (before Windows 10 1607).
std::string thread_description() {
    using GetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto get_description =
        windows::kernel32_function<GetThreadDescriptionFunction>("GetThreadDescription");
    wchar_t* description = nullptr;
    if (get_description == nullptr || FAILED(get_description(GetCurrentThread(), &description))) {
        return {};
    }
    windows::OwnedHandle<wchar_t, LocalFree> owned(description);
    return windows::to_utf8(description);
}

}  // namespace

Result<void> run_on_thread_with_stack(std::size_t stack_size, const std::function<void()>& work) {
    // With the flag the size is the stack's reserve, committed page by page
    // as the stack grows; without it the whole size is committed at once.
    HANDLE thread =
        CreateThread(nullptr, stack_size, run_work, const_cast<std::function<void()>*>(&work),
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        return fail(last_system_error_text());
    }
    windows::OwnedHandle<void, CloseHandle> owned(thread);
    WaitForSingleObject(thread, INFINITE);
    return {};
}

std::size_t current_thread_stack_size() {
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return high - low;
}

std::string current_thread_name() {
    if (GetCurrentThreadId() == MAIN_THREAD_ID) {
        return "main";
    }
    std::string name = thread_description();
    return name.empty() ? "<unnamed>" : name;
}

// winpthreads keeps its own names, which the system never sees; the thread's
// description is what reports and debuggers read.
void set_current_thread_name(const std::string& name) {
    using SetThreadDescriptionFunction = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto set_description =
        windows::kernel32_function<SetThreadDescriptionFunction>("SetThreadDescription");
    if (set_description != nullptr) {
        set_description(GetCurrentThread(), windows::to_wide(name).c_str());
    }
}

void exit_process(int code) {
    ExitProcess(static_cast<UINT>(code));
}

void abort_process() {
    // What the __fastfail intrinsic compiles to, which mingw-w64 lacks: the
    // system ends the process at once with STATUS_STACK_BUFFER_OVERRUN,
    // running no exception handler, unwinding nothing.
    asm volatile("int $0x29" : : "c"(FAST_FAIL_FATAL_APP_EXIT) : "memory");
    __builtin_unreachable();
}

}  // namespace velmorant::platform
