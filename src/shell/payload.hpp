#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.hpp"

namespace velmorant::shell {

// The payload of a call when the page sent bytes instead of JSON arguments.
struct RawBytes {
    std::vector<std::uint8_t> bytes;
};

using Payload = std::variant<json::Value, RawBytes>;

// The content type of a call whose arguments are raw bytes; any other body
// is one JSON value.
inline constexpr std::string_view BYTES_CONTENT_TYPE = "application/octet-stream";

}  // namespace velmorant::shell
