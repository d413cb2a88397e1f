/*
 * Reads one complete JSON document from a stream or a string through a PullReader, and formats a
 * read failure's message with its line and column.
 */
#include "json/reader.hpp"

#include "json/pull_reader.hpp"

namespace velmorant::json {
namespace {

Result<Value, ReadError> read_document(PullReader& reader) {
    // The value is returned only if finish then finds nothing but white space, so "1 2" fails with
    // "trailing characters".
    return reader.read_value().and_then(
        [&](Value value) { return reader.finish().transform([&] { return std::move(value); }); });
}

}  // namespace

std::string ReadError::to_string() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

Result<Value, ReadError> read(std::istream& in, const ReadOptions& options) {
    PullReader reader(in, options);
    return read_document(reader);
}

Result<Value, ReadError> read(std::string_view text, const ReadOptions& options) {
    PullReader reader(text, options);
    return read_document(reader);
}

}  // namespace velmorant::json
