/*
 * Advises huge pages for the whole 2 MiB blocks inside a buffer, if it holds any.
 */
#include "platform/large_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace velmorant::platform {

void prefer_large_pages(void* data, std::size_t size) {
    constexpr std::uintptr_t LARGE_PAGE = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up and end rounds down to 2 MiB, so a 3 MiB buffer at 1 MiB advises only 2 to 4
    // MiB.
    const std::uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(LARGE_PAGE - 1);
    if (first < end) {
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

}  // namespace velmorant::platform
