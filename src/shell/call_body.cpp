/*
 * Converts between call payloads and the bodies that carry them. Raw bytes travel under the bytes
 * content type, and every other payload is written and read as JSON.
 */
#include "shell/call_body.hpp"

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace velmorant::shell {

CallBody CallBody::of(const Payload& payload) {
    if (const auto* raw = std::get_if<RawBytes>(&payload)) {
        return {std::string(BYTES_CONTENT_TYPE), raw->bytes};
    }
    std::string text = json::write(std::get<json::Value>(payload));
    return {"application/json", {text.begin(), text.end()}};
}

Result<Payload> CallBody::read() const {
    // Only an exact match means raw bytes; any other content type, an empty one included, is
    // parsed as JSON.
    if (content_type == BYTES_CONTENT_TYPE) {
        return Payload(RawBytes{bytes});
    }
    // An empty JSON body reads as an empty object, so a call sent without arguments still
    // succeeds.
    if (bytes.empty()) {
        return Payload(json::Value(json::Object{}));
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto read = json::read(text);
    if (!read) {
        return fail(unreadable_arguments(read.error()));
    }
    return Payload(*std::move(read));
}

std::string unreadable_arguments(const json::ReadError& error) {
    return "invalid JSON arguments: " + error.to_string();
}

}  // namespace velmorant::shell
