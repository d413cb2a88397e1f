#pragma once

#include <string_view>

namespace velmorant::platform {

// Writes every byte to the open file `fd`: 0, or the error that stopped it.
int write_all(int fd, std::string_view bytes);

}  // namespace velmorant::platform
