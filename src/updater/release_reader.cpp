/*
 * Parses one release record from JSON with a pull reader, accepting an object keyed by the names
 * in FIELDS or an array of values in that order. Both forms fill a Fields table indexed by
 * position in FIELDS, each value typed by read_field, and to_release builds the Release once the
 * required four are present. read_document then asks the reader to finish, so a failure there
 * rejects the whole read.
 */
#include "updater/release_reader.hpp"

#include <array>
#include <optional>
#include <utility>

#include "json/pull_reader.hpp"
#include "json/value_naming.hpp"

namespace velmorant::updater {

namespace {

using json::PullReader;
template <typename T>
using Parsed = PullReader::Parsed<T>;

// The order matters: the first REQUIRED_FIELDS names are mandatory, index SIZE_FIELD is the
// integer, and the array form takes values in this order.
constexpr std::array<std::string_view, 6> FIELDS = {"version", "url",   "sha256",
                                                    "size",    "notes", "minVersion"};
constexpr std::size_t REQUIRED_FIELDS = 4;
constexpr std::size_t SIZE_FIELD = 3;

// The fields read so far, by their place in FIELDS.
struct Fields {
    std::array<std::optional<json::Value>, FIELDS.size()> values;
    // seen marks known keys met, for duplicate detection; values is set only when read_field
    // accepts a value.
    std::array<bool, FIELDS.size()> seen{};
};

Failure<json::ReadError> invalid_type(PullReader& reader, const std::string& found,
                                      std::string_view expected) {
    return reader.fail("invalid type: " + found + ", expected " + std::string(expected));
}

// Reads the value of a field: a string, or for the size an unsigned integer.
// Arrays and objects are refused before they are read.
Parsed<json::Value> read_field(PullReader& reader, std::size_t field) {
    // Every refusal for this field names this expected type.
    const std::string_view expected = field == SIZE_FIELD ? "u64" : "a string";
    const int next = reader.peek();
    // Peeking lets a nested array or object be refused without reading its contents.
    if (next == '[' || next == '{') {
        return invalid_type(reader, next == '[' ? "sequence" : "map", expected);
    }
    Parsed<json::Value> value = reader.read_value();
    if (!value) {
        return value;
    }
    const bool optional = field >= REQUIRED_FIELDS;
    if (field == SIZE_FIELD ? value->is_unsigned()
                            : value->is_string() || (optional && value->is_null())) {
        return value;
    }
    // A negative size gets its own message naming the value, so -5 gives "invalid value: integer
    // `-5`, expected u64".
    if (field == SIZE_FIELD && value->is_signed()) {
        return reader.fail("invalid value: integer `" + std::to_string(value->as_signed()) +
                           "`, expected u64");
    }
    return invalid_type(reader, json::name_refused_value(*value), expected);
}

std::optional<std::size_t> field_index(const std::string& key) {
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
        if (FIELDS[i] == key) {
            return i;
        }
    }
    return std::nullopt;
}

// An absent field and a null one both give none.
std::optional<std::string> optional_text(const std::optional<json::Value>& value) {
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return value->as_string();
}

Release to_release(Fields& fields) {
    auto& v = fields.values;
    // The four required fields are dereferenced unchecked; both callers make sure they are present
    // first.
    return Release{v[0]->as_string(),   v[1]->as_string(),   v[2]->as_string(),
                   v[3]->as_unsigned(), optional_text(v[4]), optional_text(v[5])};
}

Parsed<Release> read_object_form(PullReader& reader) {
    Fields fields;
    auto key_check = [&](const std::string& key) -> Parsed<void> {
        const auto field = field_index(key);
        // exchange returns the previous flag, so the second occurrence of a known key fails, while
        // unknown keys are never tracked and may repeat.
        if (field && std::exchange(fields.seen[*field], true)) {
            return reader.fail("duplicate field `" + key + "`");
        }
        return {};
    };
    auto member = [&](const std::string& key) -> Parsed<void> {
        const auto field = field_index(key);
        if (!field) {
            // The value of an unknown key is passed over by the reader and not kept.
            return reader.skip_value();
        }
        return read_field(reader, *field).transform([&](json::Value value) {
            fields.values[*field] = std::move(value);
        });
    };
    return reader.read_object(member, key_check).and_then([&]() -> Parsed<Release> {
        // Optional fields whose keys never came stay empty and become none.
        for (std::size_t i = 0; i < REQUIRED_FIELDS; ++i) {
            if (!fields.values[i]) {
                return reader.fail("missing field `" + std::string(FIELDS[i]) + "`");
            }
        }
        return to_release(fields);
    });
}

Parsed<Release> read_array_form(PullReader& reader) {
    Fields fields;
    std::size_t count = 0;
    auto item = [&](std::size_t index) -> Parsed<void> {
        // A seventh element is refused before it is read.
        if (index == FIELDS.size()) {
            return reader.fail("trailing characters");
        }
        return read_field(reader, index).transform([&](json::Value value) {
            fields.values[index] = std::move(value);
            count = index + 1;
        });
    };
    return reader.read_array(item).and_then([&]() -> Parsed<Release> {
        // Example: a three-element array gives count 3 and fails with "invalid length 3"; four to
        // six elements pass.
        if (count < REQUIRED_FIELDS) {
            return reader.fail("invalid length " + std::to_string(count) +
                               ", expected struct Release with 6 elements");
        }
        return to_release(fields);
    });
}

// A release in either form, or the refusal of any other value.
Parsed<Release> read_release_value(PullReader& reader) {
    const int first = reader.peek();
    if (first == '{') {
        return read_object_form(reader);
    }
    if (first == '[') {
        return read_array_form(reader);
    }
    // Any other value is read whole first so the refusal can name its kind.
    return reader.read_value().and_then([&](const json::Value& value) -> Parsed<Release> {
        return invalid_type(reader, name_refused_value(value), "struct Release");
    });
}

Parsed<Release> read_document(PullReader& reader) {
    return read_release_value(reader).and_then([&](Release release) {
        // The release is returned only when the reader also finishes without failure.
        return reader.finish().transform([&] { return std::move(release); });
    });
}

}  // namespace

Result<Release, json::ReadError> read_release(std::istream& in) {
    // Both overloads share read_document and differ only in the reader's source.
    PullReader reader(in, {});
    return read_document(reader);
}

Result<Release, json::ReadError> read_release(std::string_view text) {
    PullReader reader(text, {});
    return read_document(reader);
}

}  // namespace velmorant::updater
