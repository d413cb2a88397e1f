/*
 * Builds the refusal texts that the page receives for bad arguments, and implements
 * ArgumentReader's per-key decoders. Every decoder goes through arguments, which refuses a bytes
 * payload and otherwise reads the JSON body once. It keeps the result in read_, a failure
 * included, so later keys reuse it. Type and range faults are phrased as "invalid type: …" or
 * "invalid value: integer `n`, expected …", and refuse then prefixes the key and the command name.
 */
#include "commands/command_args.hpp"

#include "json/value_naming.hpp"

namespace velmorant::commands {

namespace {

std::string invalid_type(const json::Value& value, std::string_view expected) {
    return "invalid type: " + json::name_refused_value(value) + ", expected " +
           std::string(expected);
}

template <typename Integer>
std::string invalid_integer(Integer value, std::string_view expected) {
    return "invalid value: integer `" + std::to_string(value) + "`, expected " +
           std::string(expected);
}

// Nothing for an integer within 0..max, else its refusal.
Result<void> within_range(const json::Value& value, std::uint64_t max, std::string_view expected) {
    // Any value held as signed is refused with its signed text. An unsigned value is refused only
    // above max; for example, 300 against 255 gives "invalid value: integer `300`, expected u8".
    if (value.is_signed()) {
        return fail(invalid_integer(value.as_signed(), expected));
    }
    if (value.as_unsigned() > max) {
        return fail(invalid_integer(value.as_unsigned(), expected));
    }
    return {};
}

// Why `element` is no byte.
std::string byte_refusal(const json::Value& element) {
    if (!element.is_integer()) {
        return invalid_type(element, "u8");
    }
    // NotAByte holds an element that is no integer from 0 to 255, so an integer element here is
    // out of range and within_range supplies its text.
    return within_range(element, 255, "u8").error();
}

}  // namespace

Failure<Refusal> ArgumentReader::refuse(std::string_view key, const std::string& reason) const {
    // For example, key "port" on print_raw_tcp gives "invalid args `port` for command
    // `print_raw_tcp`: " followed by the reason.
    return {{"invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason}};
}

Failure<Refusal> ArgumentReader::missing(std::string_view key) const {
    return refuse(key, "command " + command_ + " missing required key " + std::string(key));
}

Decoded<ArgumentBody*> ArgumentReader::arguments(std::string_view key) const {
    // Checked before any reading, so a bytes payload refuses whichever key is asked for first.
    if (body_.content_type == shell::BYTES_CONTENT_TYPE) {
        return refuse(key, "command " + command_ + " expected a value for key " + std::string(key) +
                               " but the IPC call used a bytes payload");
    }
    // read_ is mutable so that const decoders can fill it on first use. A failed read is kept too,
    // so every later key gets the same refusal.
    if (!read_) {
        read_.emplace(read_argument_body(body_, byte_key_));
    }
    if (!*read_) {
        return Failure{Refusal{read_->error()}};
    }
    return &**read_;
}

Decoded<const json::Value*> ArgumentReader::lookup(std::string_view key) const {
    return arguments(key).transform([&](ArgumentBody* read) { return read->value.find(key); });
}

Decoded<const json::Value*> ArgumentReader::required(std::string_view key) const {
    auto found = lookup(key);
    // Only a successful lookup that found nothing becomes "missing"; a refusal of the body passes
    // through unchanged.
    if (found && *found == nullptr) {
        return missing(key);
    }
    return found;
}

Decoded<bool> ArgumentReader::boolean(std::string_view key) const {
    return required(key).and_then([&](const json::Value* value) -> Decoded<bool> {
        if (!value->is_bool()) {
            return refuse(key, invalid_type(*value, "a boolean"));
        }
        return value->as_bool();
    });
}

Decoded<std::string> ArgumentReader::text(std::string_view key) const {
    return required(key).and_then([&](const json::Value* value) -> Decoded<std::string> {
        if (!value->is_string()) {
            return refuse(key, invalid_type(*value, "a string"));
        }
        return value->as_string();
    });
}

Decoded<std::optional<std::uint16_t>> ArgumentReader::optional_port(std::string_view key) const {
    using Port = std::optional<std::uint16_t>;
    return lookup(key).and_then([&](const json::Value* value) -> Decoded<Port> {
        // An absent key and an explicit null both mean no port.
        if (value == nullptr || value->is_null()) {
            return Port{};
        }
        if (!value->is_integer()) {
            return refuse(key, invalid_type(*value, "u16"));
        }
        if (auto in_range = within_range(*value, 65535, "u16"); !in_range) {
            return refuse(key, in_range.error());
        }
        // within_range has bounded the value to 65535, so the cast keeps it whole.
        return Port{static_cast<std::uint16_t>(value->as_unsigned())};
    });
}

Decoded<std::vector<std::uint8_t>> ArgumentReader::bytes() {
    using Bytes = std::vector<std::uint8_t>;
    return arguments(byte_key_).and_then([&](ArgumentBody* read) -> Decoded<Bytes> {
        std::optional<ByteMember>& member = read->byte_member;
        if (!member) {
            return missing(byte_key_);
        }
        if (const auto* not_array = std::get_if<NotAnArray>(&*member)) {
            return refuse(byte_key_, invalid_type(not_array->value, "a sequence"));
        }
        if (const auto* not_byte = std::get_if<NotAByte>(&*member)) {
            return refuse(byte_key_, byte_refusal(not_byte->element));
        }
        // Moves the vector out of the kept body, which is why bytes is meant to be read once.
        return std::move(std::get<Bytes>(*member));
    });
}

}  // namespace velmorant::commands
