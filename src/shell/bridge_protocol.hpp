#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/call.hpp"

namespace velmorant::shell {

// Pages reach the shell by POSTing to this scheme, one request per call, with
// the command name as the percent-encoded path.
inline constexpr std::string_view IPC_SCHEME = "velmorant-ipc";
inline constexpr std::string_view IPC_ENDPOINT = "velmorant-ipc://localhost/";
inline constexpr std::string_view INVOKE_KEY_HEADER = "Velmorant-Invoke-Key";
// The content type of a call whose arguments are raw bytes; any other body
// is one JSON value.
inline constexpr std::string_view BYTES_CONTENT_TYPE = "application/octet-stream";

// The command name of a request path: the path without its leading "/",
// percent-decoded. A "%" not followed by two hex digits stays as it is.
std::string command_name_from_path(std::string_view path);

// The payload of a call from its request's content type and body, or the
// failure text that answers a body which is not JSON. An empty body stands
// for no arguments, an empty object.
std::variant<Payload, std::string> read_payload(std::string_view content_type,
                                                std::span<const std::uint8_t> body);

struct BridgeResponse {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The HTTP form of an answer: 200 with the JSON value, or 400 with the
// failure text. The calling origin is named in Access-Control-Allow-Origin
// so that its page may read the answer; no origin, no such header.
BridgeResponse encode_answer(const Answer& answer, std::string_view origin);

}  // namespace velmorant::shell
