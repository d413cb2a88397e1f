#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "shell/bridge_protocol.hpp"
#include "shell/call.hpp"

namespace velmorant::shell::webkitgtk {

// Finishes a bridge request with the HTTP form of an answer. Main thread only.
void finish_request(WebKitURISchemeRequest* request, const shell::BridgeResponse& response);

// The responder of one bridge request from the page of `origin`. It may
// answer from any thread: the answer is encoded there and the request
// finished on the main thread. The request is kept until then, so an answer
// that comes after its page has gone is simply lost.
shell::Responder responder_for(WebKitURISchemeRequest* request, std::string origin);

}  // namespace velmorant::shell::webkitgtk
