#include "shell/webview2/bridge_call.hpp"

#include <string>
#include <utility>

#include "shell/bridge_protocol.hpp"
#include "shell/invoke.hpp"
#include "shell/webview2/bridge_answer.hpp"
#include "shell/webview2/request_body.hpp"
#include "shell/webview2/request_fields.hpp"
#include "shell/webview2/web_response.hpp"

namespace velmorant::shell::webview2 {

namespace {

// The body is read first; the call goes to the handler once it is whole.
void deliver(const Bridge& bridge, ICoreWebView2Environment* environment,
             ICoreWebView2WebResourceRequestedEventArgs* args,
             ICoreWebView2WebResourceRequest* request, std::string name, std::string origin,
             shell::CallingPage page) {
    auto body = read_request_body(request);
    if (!body) {
        respond(environment, args, encode_answer(shell::Answer::fail(body.error()), origin));
        return;
    }
    shell::CallBody call_body{request_header(request, "Content-Type").value_or(""),
                              std::move(*body)};
    HeldAnswer held = hold_answer(environment, args);
    shell::hand_to_handler(bridge.handler,
                           {std::move(name), std::move(call_body), bridge.app.called_from(page),
                            responder_for(held, std::move(origin))});
    defer_unless_answered(held->get());
}

}  // namespace

// A dropped call is finished at once, body unread, with the answer that the
// bridge script leaves unsettled: the page still waits for an answer that
// never comes, and nothing of it is held.
void serve_bridge_call(const Bridge& bridge, ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args,
                       ICoreWebView2WebResourceRequest* request, std::string_view label) {
    const std::string origin = request_header(request, "Origin").value_or("");
    if (request_method(request) == "OPTIONS") {
        respond(environment, args, preflight_answer(origin));
        return;
    }
    std::string name = shell::command_name_from_header(
        request_header(request, shell::COMMAND_HEADER).value_or(""));
    const std::string key = request_header(request, shell::INVOKE_KEY_HEADER).value_or("");
    const shell::IncomingCall call{name, key, origin, label, label};
    shell::CallVerdict verdict = bridge.gate->admit(call);
    if (auto* answered = std::get_if<shell::verdict::Answered>(&verdict)) {
        respond(environment, args, encode_answer(answered->answer, origin));
    } else if (auto* handled = std::get_if<shell::verdict::ToHandler>(&verdict)) {
        deliver(bridge, environment, args, request, std::move(name), origin, handled->page);
    } else {
        respond(environment, args, shell::dropped_answer(origin));
    }
}

}  // namespace velmorant::shell::webview2
