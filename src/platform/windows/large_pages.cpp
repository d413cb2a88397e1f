#include "platform/large_pages.hpp"

namespace velmorant::platform {

// Large pages on Windows need a privilege that ordinary accounts lack, and
// only memory allocated for them from the start can have them.
void prefer_large_pages(void*, std::size_t) {}

}  // namespace velmorant::platform
