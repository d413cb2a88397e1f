#pragma once

#include <span>
#include <string>

namespace velmorant::updater {

// Two lowercase hexadecimal digits per byte, high half first, bytes in order.
std::string hex_lower(std::span<const unsigned char> bytes);

}  // namespace velmorant::updater
