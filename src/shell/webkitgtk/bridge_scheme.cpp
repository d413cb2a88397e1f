#include "shell/webkitgtk/bridge_scheme.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/bridge_protocol.hpp"
#include "shell/invoke.hpp"
#include "shell/webkitgtk/bridge_answer.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"

namespace velmorant::shell::webkitgtk {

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

// The body arrives whole in memory, so reading it does not block. A read that
// fails gives the engine's message instead of a body cut short.
Result<std::vector<std::uint8_t>> read_body(WebKitURISchemeRequest* request) {
    std::vector<std::uint8_t> body;
    GObjectRef<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    if (!stream) {
        return body;
    }
    std::uint8_t chunk[16384];
    gsize read = 0;
    GError* error = nullptr;
    while (g_input_stream_read_all(stream.get(), chunk, sizeof chunk, &read, nullptr, &error) &&
           read > 0) {
        body.insert(body.end(), chunk, chunk + read);
    }
    if (error) {
        std::string message = std::string("the call's body cannot be read: ") + error->message;
        g_error_free(error);
        return fail(message);
    }
    return body;
}

void answer_now(WebKitURISchemeRequest* request, const shell::Answer& answer,
                std::string_view origin) {
    finish_request(request, encode_answer(answer, std::string(origin)));
}

void deliver(Bridge& bridge, WebKitURISchemeRequest* request, std::string name,
             std::string origin) {
    auto body = read_body(request);
    if (!body) {
        answer_now(request, shell::Answer::fail(body.error()), origin);
        return;
    }
    shell::CallBody call_body{std::string(header(request, "Content-Type").value_or("")),
                              std::move(*body)};
    shell::hand_to_handler(bridge.handler, {std::move(name), std::move(call_body), bridge.app,
                                            responder_for(request, std::move(origin))});
}

constexpr const char* LABEL_KEY = "velmorant-label";

std::string_view label_of(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* label =
        view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), LABEL_KEY)) : nullptr;
    return label ? label : "";
}

// The calling page is the Origin header that the engine set on the request,
// never anything its script sends. A dropped call is left unfinished: the
// engine keeps its load pending until the page goes, so the page waits for
// an answer that never comes.
void on_bridge_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& bridge = *static_cast<Bridge*>(data);
    const std::string_view origin = header(request, "Origin").value_or("");
    std::string name =
        shell::command_name_from_header(header(request, shell::COMMAND_HEADER).value_or(""));
    const std::string_view label = label_of(request);
    const shell::IncomingCall call{name, header(request, shell::INVOKE_KEY_HEADER).value_or(""),
                                   origin, label, label};
    shell::CallVerdict verdict = bridge.gate->admit(call);
    if (auto* answered = std::get_if<shell::verdict::Answered>(&verdict)) {
        answer_now(request, answered->answer, origin);
    } else if (std::holds_alternative<shell::verdict::ToHandler>(verdict)) {
        deliver(bridge, request, std::move(name), std::string(origin));
    }
}

}  // namespace

void label_web_view(WebKitWebView* view, const std::string& label) {
    g_object_set_data_full(G_OBJECT(view), LABEL_KEY, g_strdup(label.c_str()), g_free);
}

void serve_bridge(WebKitWebContext* context, Bridge& bridge) {
    webkit_web_context_register_uri_scheme(context, std::string(shell::IPC_SCHEME).c_str(),
                                           on_bridge_request, &bridge, nullptr);
}

}  // namespace velmorant::shell::webkitgtk
