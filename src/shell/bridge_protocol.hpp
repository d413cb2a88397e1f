#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/call.hpp"

namespace velmorant::shell {

// Pages reach the shell by POSTing to the request endpoint of the web-view
// backend, one request per call, with these headers.
inline constexpr std::string_view INVOKE_KEY_HEADER = "Velmorant-Invoke-Key";
// The command name travels percent-encoded in a header of its own: in the
// address, names such as "." and ".." would be lost to the removal of dot
// segments before the shell sees them.
inline constexpr std::string_view COMMAND_HEADER = "Velmorant-Command";

// The command name of a request: the header's value percent-decoded. A "%"
// not followed by two hex digits stays as it is.
std::string command_name_from_header(std::string_view value);

// A header of an answer: name and value.
using HttpHeader = std::pair<std::string, std::string>;

struct BridgeResponse {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<HttpHeader> headers;
};

// The status of the answer to a dropped call, which no other answer has: the
// bridge script leaves the page's promise of such a call unsettled.
inline constexpr int DROPPED_STATUS = 403;

// The HTTP form of an answer: 200 with the JSON value, or 400 with the
// failure text, each invalid UTF-8 sequence in it as U+FFFD. The calling
// origin is named in Access-Control-Allow-Origin so that its page may read
// the answer; no origin, no such header.
BridgeResponse encode_answer(const Answer& answer, std::string_view origin);

// The answer that finishes a dropped call at once: the dropped status and an
// empty body, readable by the calling origin's bridge script.
BridgeResponse dropped_answer(std::string_view origin);

// The answer to the engine's question before a page of another origin sends a
// call with the bridge's headers: 204, letting that origin POST with them.
// Letting it send means the call reaches the gate, which refuses it there, and
// the page learns why. No origin, no such headers.
BridgeResponse preflight_answer(std::string_view origin);

}  // namespace velmorant::shell
