#include "shell/bridge_protocol.hpp"

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "url_percent_encoding.hpp"

namespace velmorant::shell {

std::string command_name_from_path(std::string_view path) {
    if (path.starts_with('/')) {
        path.remove_prefix(1);
    }
    return url::percent_decode(path);
}

std::variant<Payload, std::string> read_payload(std::string_view content_type,
                                                std::span<const std::uint8_t> body) {
    if (content_type == BYTES_CONTENT_TYPE) {
        return Payload(RawBytes{{body.begin(), body.end()}});
    }
    if (body.empty()) {
        return Payload(json::Value(json::Object{}));
    }
    std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    auto read = json::read(text);
    if (auto* error = std::get_if<json::ReadError>(&read)) {
        return "invalid JSON arguments: " + error->to_string();
    }
    return Payload(std::get<json::Value>(std::move(read)));
}

BridgeResponse encode_answer(const Answer& answer, std::string_view origin) {
    BridgeResponse response;
    if (answer.ok) {
        response.content_type = "application/json";
        response.body = json::write(answer.value);
    } else {
        response.status = 400;
        response.content_type = "text/plain; charset=utf-8";
        response.body = answer.failure;
    }
    if (!origin.empty()) {
        response.headers.emplace_back("Access-Control-Allow-Origin", origin);
    }
    return response;
}

}  // namespace velmorant::shell
