#include "commands/argument_body.hpp"

#include "json/pull_reader.hpp"

namespace velmorant::commands {

namespace {

using Parsed = json::PullReader::Parsed<void>;

Parsed read_byte_member(json::PullReader& reader, std::optional<ByteMember>& member) {
    if (reader.peek() != '[') {
        return reader.read_value().transform(
            [&](json::Value value) { member = NotAnArray{std::move(value)}; });
    }
    std::vector<std::uint8_t> bytes;
    return reader.read_byte_array(bytes).transform([&](std::optional<json::Value> refused) {
        if (refused) {
            member = NotAByte{std::move(*refused)};
        } else {
            member = std::move(bytes);
        }
    });
}

// The object that comes next, its byte member apart. The first of equal
// keys counts: a later member under the byte key is read as any kept value
// is, so that its faults are told as reading the whole body tells them,
// and dropped.
Parsed read_members(json::PullReader& reader, std::string_view byte_key, ArgumentBody& read) {
    json::Object members;
    auto done = reader.read_object([&](const std::string& key) -> Parsed {
        if (!byte_key.empty() && key == byte_key) {
            return read.byte_member ? reader.read_value().transform([](json::Value) {})
                                    : read_byte_member(reader, read.byte_member);
        }
        return reader.read_value().transform(
            [&](json::Value value) { members.emplace_back(key, std::move(value)); });
    });
    read.value = std::move(members);
    return done;
}

Parsed read_document(json::PullReader& reader, std::string_view byte_key, ArgumentBody& read) {
    auto finish = [&] { return reader.finish(); };
    if (reader.peek() == '{') {
        return read_members(reader, byte_key, read).and_then(finish);
    }
    return reader.read_value()
        .transform([&](json::Value value) { read.value = std::move(value); })
        .and_then(finish);
}

}  // namespace

Result<ArgumentBody> read_argument_body(const shell::CallBody& body, std::string_view byte_key) {
    ArgumentBody read{json::Object{}, std::nullopt};
    if (body.bytes.empty()) {
        return read;
    }
    std::string_view text(reinterpret_cast<const char*>(body.bytes.data()), body.bytes.size());
    json::PullReader reader(text, {});
    return read_document(reader, byte_key, read)
        .transform_error(shell::unreadable_arguments)
        .transform([&] { return std::move(read); });
}

}  // namespace velmorant::commands
