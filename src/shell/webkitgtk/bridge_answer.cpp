/*
 * Turns a bridge answer into a WebKit scheme response and finishes the request with it.
 * responder_for wraps the request in a MainThreadRef. It returns a responder that encodes the
 * answer on whatever thread calls it, then hands over to the main thread for finish_request.
 * finish_request builds the body stream, status, content type and headers.
 */
#include "shell/webkitgtk/bridge_answer.hpp"

#include <memory>

#include "shell/webkitgtk/gobject_ref.hpp"
#include "shell/webkitgtk/main_thread.hpp"

namespace velmorant::shell::webkitgtk {

void finish_request(WebKitURISchemeRequest* request, const shell::BridgeResponse& response) {
    GBytes* bytes = g_bytes_new(response.body.data(), response.body.size());
    GObjectRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    // The memory stream holds its own reference to the bytes, so dropping this one keeps the body
    // alive until WebKit reads it.
    g_bytes_unref(bytes);
    GObjectRef<WebKitURISchemeResponse> answer(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
    webkit_uri_scheme_response_set_status(answer.get(), static_cast<guint>(response.status),
                                          nullptr);
    webkit_uri_scheme_response_set_content_type(answer.get(), response.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(answer.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, answer.get());
}

shell::Responder responder_for(WebKitURISchemeRequest* request, std::string origin) {
    // Shared so that whichever copy goes last, of the responder or of the queued work, releases
    // the request on the main thread.
    auto held = std::make_shared<MainThreadRef>(request);
    return shell::Responder([held, origin = std::move(origin)](shell::Answer answer) {
        // Encoding happens on the answering thread, so the main thread only builds and sends the
        // response.
        auto response = std::make_shared<shell::BridgeResponse>(encode_answer(answer, origin));
        run_on_main_thread([held, response] {
            finish_request(WEBKIT_URI_SCHEME_REQUEST(held->get()), *response);
        });
    });
}

}  // namespace velmorant::shell::webkitgtk
