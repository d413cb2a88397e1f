#include "platform/random.hpp"

#include <windows.h>
// bcrypt.h needs the NTSTATUS of windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/fatal_stop.hpp"
#include "platform/windows/system_function.hpp"

namespace velmorant::platform {

namespace {

using ProcessPrngFunction = BOOL(WINAPI*)(PBYTE, SIZE_T);

// The system's preferred generator, which only newer systems export (Wine
// has none). The module stays loaded for the life of the process.
ProcessPrngFunction find_process_prng() {
    HMODULE module = LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return windows::system_function<ProcessPrngFunction>(module, "ProcessPrng");
}

void fill_with_bcrypt(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(out.size(), ULONG_MAX));
        NTSTATUS status =
            BCryptGenRandom(nullptr, out.data(), chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!BCRYPT_SUCCESS(status)) {
            char text[64];
            std::snprintf(text, sizeof text, "BCryptGenRandom returned status 0x%08lX",
                          static_cast<unsigned long>(status));
            VELMORANT_FATAL(std::string("random source failed: ") + text);
        }
        out = out.subspan(chunk);
    }
}

}  // namespace

void fill_random(std::span<std::uint8_t> out) {
    static const ProcessPrngFunction process_prng = find_process_prng();
    if (process_prng != nullptr) {
        // Documented never to fail.
        process_prng(out.data(), out.size());
        return;
    }
    fill_with_bcrypt(out);
}

}  // namespace velmorant::platform
