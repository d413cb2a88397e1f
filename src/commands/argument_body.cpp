#include "commands/argument_body.hpp"

#include "json/pull_reader.hpp"

namespace velmorant::commands {

namespace {

using Parsed = json::PullReader::Parsed<void>;

Parsed read_byte_member(json::PullReader& reader, std::optional<ByteMember>& member) {
    if (reader.peek() != '[') {
        auto value = reader.read_value();
        if (!value) {
            return Failure{value.error()};
        }
        member = NotAnArray{std::move(*value)};
        return {};
    }
    std::vector<std::uint8_t> bytes;
    auto refused = reader.read_byte_array(bytes);
    if (!refused) {
        return Failure{refused.error()};
    }
    if (*refused) {
        member = NotAByte{std::move(**refused)};
    } else {
        member = std::move(bytes);
    }
    return {};
}

// The object that comes next, its byte member apart. A later member under
// the byte key is checked and dropped: the first of equal keys counts.
Parsed read_members(json::PullReader& reader, std::string_view byte_key, ArgumentBody& read) {
    json::Object members;
    auto done = reader.read_object([&](const std::string& key) -> Parsed {
        if (!byte_key.empty() && key == byte_key) {
            return read.byte_member ? reader.skip_value()
                                    : read_byte_member(reader, read.byte_member);
        }
        auto value = reader.read_value();
        if (!value) {
            return Failure{value.error()};
        }
        members.emplace_back(key, std::move(*value));
        return {};
    });
    read.value = std::move(members);
    return done;
}

Parsed read_document(json::PullReader& reader, std::string_view byte_key, ArgumentBody& read) {
    if (reader.peek() == '{') {
        if (auto members = read_members(reader, byte_key, read); !members) {
            return members;
        }
    } else {
        auto value = reader.read_value();
        if (!value) {
            return Failure{value.error()};
        }
        read.value = std::move(*value);
    }
    return reader.finish();
}

}  // namespace

Result<ArgumentBody> read_argument_body(const shell::CallBody& body, std::string_view byte_key) {
    ArgumentBody read{json::Object{}, std::nullopt};
    if (body.bytes.empty()) {
        return read;
    }
    std::string_view text(reinterpret_cast<const char*>(body.bytes.data()), body.bytes.size());
    json::PullReader reader(text, {});
    if (auto document = read_document(reader, byte_key, read); !document) {
        return fail(shell::unreadable_arguments(document.error()));
    }
    return read;
}

}  // namespace velmorant::commands
