/*
 * Serves the page's bridge calls over a custom URI scheme in WebKitGTK. on_bridge_request reads
 * each request's Origin, invoke key header and command name, and shell::admit_call decides whether
 * to drop, refuse or handle the call. For a handled call, deliver decodes the body by its content
 * type and passes the call, with a responder bound to the request, to the handler. Refusals and
 * unreadable payloads are answered at once as failures encoded for the request's origin.
 */
#include "platform/linux/gtk/bridge_scheme.hpp"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/linux/gtk/bridge_answer.hpp"
#include "platform/linux/gtk/gobject_ref.hpp"
#include "shell/bridge_admission.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/invoke.hpp"

namespace velmorant::gtk {

namespace {

std::optional<std::string_view> header(WebKitURISchemeRequest* request, std::string_view name) {
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* value =
        headers ? soup_message_headers_get_one(headers, std::string(name).c_str()) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    return value;
}

// The body arrives whole in memory, so reading it does not block.
std::vector<std::uint8_t> read_body(WebKitURISchemeRequest* request) {
    std::vector<std::uint8_t> body;
    GObjectRef<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    if (!stream) {
        return body;
    }
    std::uint8_t chunk[16384];
    gsize read = 0;
    // Reads 16 KiB at a time until a read yields nothing or fails; the body is then what the
    // successful reads gave.
    while (g_input_stream_read_all(stream.get(), chunk, sizeof chunk, &read, nullptr, nullptr) &&
           read > 0) {
        body.insert(body.end(), chunk, chunk + read);
    }
    return body;
}

std::string_view content_type(WebKitURISchemeRequest* request) {
    return header(request, "Content-Type").value_or("");
}

void deliver(Bridge& bridge, WebKitURISchemeRequest* request, std::string name,
             std::string origin) {
    // A payload that cannot be read is answered as a failure and never reaches the handler.
    auto payload = shell::read_payload(content_type(request), read_body(request));
    if (auto* failure = std::get_if<std::string>(&payload)) {
        finish_request(request, encode_answer(shell::Answer::fail(*failure), origin));
        return;
    }
    shell::hand_to_handler(
        bridge.handler, {std::move(name), std::get<shell::Payload>(std::move(payload)), bridge.app,
                         responder_for(request, std::move(origin))});
}

// A dropped call is left unfinished: the engine keeps its load pending until
// the page goes, so the page waits for an answer that never comes.
void on_bridge_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& bridge = *static_cast<Bridge*>(data);
    auto origin = header(request, "Origin");
    std::string name = shell::command_name_from_path(webkit_uri_scheme_request_get_path(request));
    switch (shell::admit_call(bridge.invoke_key, header(request, shell::INVOKE_KEY_HEADER), origin,
                              name)) {
        case shell::Admission::Drop:
            std::cerr << shell::DROPPED_CALL_LINE << std::endl;
            return;
        case shell::Admission::Refuse:
            // A refusal is encoded for the request's origin, or for an empty one when it sent
            // none.
            finish_request(request, encode_answer(shell::Answer::fail(shell::acl_refusal(name)),
                                                  origin.value_or("")));
            return;
        case shell::Admission::Handle:
            deliver(bridge, request, std::move(name), std::string(*origin));
            return;
    }
}

}  // namespace

void serve_bridge(WebKitWebContext* context, Bridge& bridge) {
    webkit_web_context_register_uri_scheme(context, std::string(shell::IPC_SCHEME).c_str(),
                                           on_bridge_request, &bridge, nullptr);
}

}  // namespace velmorant::gtk
