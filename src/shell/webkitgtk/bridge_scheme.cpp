#include "shell/webkitgtk/bridge_scheme.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/bridge_protocol.hpp"
#include "shell/invoke.hpp"
#include "shell/webkitgtk/body_reader.hpp"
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

void answer_now(WebKitURISchemeRequest* request, const shell::Answer& answer,
                std::string_view origin) {
    finish_request(request, encode_answer(answer, std::string(origin)));
}

// The body is read first, without holding up the main loop; the call goes
// to the handler once it is whole.
void deliver(Bridge& bridge, WebKitURISchemeRequest* request, std::string name, std::string origin,
             shell::CallingPage page) {
    std::string content_type(header(request, "Content-Type").value_or(""));
    auto held = std::make_shared<GObjectRef<WebKitURISchemeRequest>>(
        WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
    read_body(request, [&bridge, held, name = std::move(name), origin = std::move(origin),
                        content_type = std::move(content_type),
                        page](Result<std::vector<std::uint8_t>> body) mutable {
        WebKitURISchemeRequest* request = held->get();
        if (!body) {
            answer_now(request, shell::Answer::fail(body.error()), origin);
            return;
        }
        shell::CallBody call_body{std::move(content_type), std::move(*body)};
        shell::hand_to_handler(bridge.handler,
                               {std::move(name), std::move(call_body), bridge.app.called_from(page),
                                responder_for(request, std::move(origin))});
    });
}

constexpr const char* LABEL_KEY = "velmorant-label";

std::string_view label_of(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* label =
        view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), LABEL_KEY)) : nullptr;
    return label ? label : "";
}

// The calling page is the Origin header that the engine set on the request,
// never anything its script sends. A dropped call is finished at once, body
// unread, with the answer that the bridge script leaves unsettled: the page
// still waits for an answer that never comes, and nothing of it is held.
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
    } else if (auto* handled = std::get_if<shell::verdict::ToHandler>(&verdict)) {
        deliver(bridge, request, std::move(name), std::string(origin), handled->page);
    } else {
        finish_request(request, shell::dropped_answer(origin));
    }
}

}  // namespace

void label_web_view(WebKitWebView* view, const std::string& label) {
    g_object_set_data_full(G_OBJECT(view), LABEL_KEY, g_strdup(label.c_str()), g_free);
}

void serve_bridge(WebKitWebContext* context, Bridge& bridge) {
    webkit_web_context_register_uri_scheme(context, std::string(IPC_SCHEME).c_str(),
                                           on_bridge_request, &bridge, nullptr);
}

}  // namespace velmorant::shell::webkitgtk
