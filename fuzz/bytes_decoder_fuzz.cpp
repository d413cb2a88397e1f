#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "commands/argument_body.hpp"
#include "json/reader.hpp"
#include "shell/call_body.hpp"

namespace {

using velmorant::commands::ByteMember;
using velmorant::commands::NotAByte;
using velmorant::commands::NotAnArray;
using velmorant::json::Object;
using velmorant::json::Value;

constexpr std::string_view BYTE_KEY = "bytes";

// What the general reader makes of a byte member: its bytes, or the value
// that is no array, or the first element that is no byte.
ByteMember member_of(const Value& value) {
    if (!value.is_array()) {
        return NotAnArray{value};
    }
    std::vector<std::uint8_t> bytes;
    for (const Value& element : value.as_array()) {
        if (!element.is_unsigned() || element.as_unsigned() > 255) {
            return NotAByte{element};
        }
        bytes.push_back(static_cast<std::uint8_t>(element.as_unsigned()));
    }
    return bytes;
}

bool same_member(const ByteMember& a, const ByteMember& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&a)) {
        return *bytes == std::get<std::vector<std::uint8_t>>(b);
    }
    if (const auto* value = std::get_if<NotAnArray>(&a)) {
        return value->value == std::get<NotAnArray>(b).value;
    }
    return std::get<NotAByte>(a).element == std::get<NotAByte>(b).element;
}

// The whole value with every member under the byte key left out.
Value without_byte_members(const Value& whole) {
    if (!whole.is_object()) {
        return whole;
    }
    Object rest;
    for (const auto& [key, value] : whole.as_object()) {
        if (key != BYTE_KEY) {
            rest.emplace_back(key, value);
        }
    }
    return rest;
}

}  // namespace

// A body whose byte member is decoded straight from the text must read as
// the whole body read into one value: the same failure text at the same
// place, the same other members, and the same first byte member.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmorant;
    const shell::CallBody body{"application/json", {data, data + size}};
    const auto straight = commands::read_argument_body(body, BYTE_KEY);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto whole = text.empty() ? Result<Value, json::ReadError>(Object{}) : json::read(text);
    if (straight.has_value() != whole.has_value()) {
        std::abort();
    }
    if (!straight) {
        if (straight.error() != shell::unreadable_arguments(whole.error())) {
            std::abort();
        }
        return 0;
    }
    if (straight->value != without_byte_members(*whole)) {
        std::abort();
    }
    const Value* member = whole->find(BYTE_KEY);
    if (member == nullptr
            ? straight->byte_member.has_value()
            : !straight->byte_member || !same_member(*straight->byte_member, member_of(*member))) {
        std::abort();
    }
    return 0;
}
