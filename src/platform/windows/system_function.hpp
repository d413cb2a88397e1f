#pragma once

#include <windows.h>

namespace velmorant::platform::windows {

// The export `name` of `module` as a function of type `Function`, or null
// when the module is null or lacks it. For functions that only newer
// systems have, looked up at run time so that the program still starts
// without them.
template <typename Function>
Function system_function(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // GetProcAddress returns a generic function pointer; going through
    // void (*)() is the conversion the compiler accepts for any signature.
    auto generic = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    return reinterpret_cast<Function>(generic);
}

// The same for an export of kernel32, which every process has loaded.
template <typename Function>
Function kernel32_function(const char* name) {
    return system_function<Function>(GetModuleHandleW(L"kernel32.dll"), name);
}

}  // namespace velmorant::platform::windows
