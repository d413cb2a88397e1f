/*
 * Turns the shell's answers into HTTP responses for the bridge endpoint. A success becomes 200
 * with JSON, a failure 400 with text, and a dropped call the dropped status with an empty body. A
 * preflight becomes 204, granting POST and the bridge's headers. Each response names the calling
 * origin in Access-Control-Allow-Origin only when the engine reported one.
 */
#include "shell/bridge_protocol.hpp"

#include "base/utf8_decode.hpp"
#include "json/writer.hpp"
#include "url/percent_encoding.hpp"

namespace velmorant::shell {

std::string command_name_from_header(std::string_view value) {
    return url::percent_decode(value);
}

namespace {

// An empty origin adds no header, so the engine withholds the answer from any page that needs the
// header to read it.
void allow_origin(BridgeResponse& response, std::string_view origin) {
    if (!origin.empty()) {
        response.headers.emplace_back("Access-Control-Allow-Origin", origin);
    }
}

}  // namespace

BridgeResponse encode_answer(const Answer& answer, std::string_view origin) {
    BridgeResponse response;
    if (answer.ok) {
        response.content_type = "application/json";
        response.body = json::write(answer.value);
    } else {
        response.status = 400;
        response.content_type = "text/plain; charset=utf-8";
        // Declared UTF-8, and so made: the JSON writer's rule for every text.
        response.body = replace_invalid_utf8(answer.failure);
    }
    allow_origin(response, origin);
    return response;
}

BridgeResponse dropped_answer(std::string_view origin) {
    // Aggregate order is status, content type, body, then headers.
    BridgeResponse response{DROPPED_STATUS, "text/plain; charset=utf-8", {}, {}};
    allow_origin(response, origin);
    return response;
}

BridgeResponse preflight_answer(std::string_view origin) {
    BridgeResponse response{204, "text/plain; charset=utf-8", {}, {}};
    if (!origin.empty()) {
        // The allowed headers are Content-Type plus both bridge headers, exactly those the bridge
        // script sets on every call.
        response.headers = {
            {"Access-Control-Allow-Origin", std::string(origin)},
            {"Access-Control-Allow-Methods", "POST"},
            {"Access-Control-Allow-Headers", "Content-Type, " + std::string(INVOKE_KEY_HEADER) +
                                                 ", " + std::string(COMMAND_HEADER)},
        };
    }
    return response;
}

}  // namespace velmorant::shell
