#pragma once

#include <cstddef>

namespace velmorant::platform {

// Asks the system to back the whole 2 MiB pages within [data, data + size)
// with large pages, before they are first written: a large new buffer then
// costs a few hundred page faults instead of tens of thousands. A hint
// only; nothing changes where the system declines.
void prefer_large_pages(void* data, std::size_t size);

}  // namespace velmorant::platform
