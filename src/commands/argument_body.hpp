#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "json/value.hpp"
#include "shell/call_body.hpp"

namespace velmorant::commands {

// A byte member whose value is no array: the value, kept to be named.
struct NotAnArray {
    json::Value value;
};

// A byte member's first element that is no integer from 0 to 255.
struct NotAByte {
    json::Value element;
};

// The member that carries raw bytes, as read from the call's text.
using ByteMember = std::variant<std::vector<std::uint8_t>, NotAnArray, NotAByte>;

// A call's JSON arguments, read once.
struct ArgumentBody {
    // The body's value, the byte member left out.
    json::Value value;
    // The first member under the byte key, when the body is an object that
    // has one.
    std::optional<ByteMember> byte_member;
};

// Reads a JSON body as CallBody::read does, with the same failure texts and
// positions, except that the first member under `byte_key` (when one is
// named) goes straight into bytes, so that a receipt's long array of small
// integers never becomes a value per element. An empty body is an empty
// object.
Result<ArgumentBody> read_argument_body(const shell::CallBody& body, std::string_view byte_key);

}  // namespace velmorant::commands
