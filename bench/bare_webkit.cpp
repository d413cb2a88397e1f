// The benchmark's baseline: a bare GTK + WebKitGTK program with the same web
// process sandbox as the shell. One 1280 x 800 window, one web view, the
// benchmark page served on the same custom scheme as the shell's local
// origin, and a second custom scheme that answers a request for
// /print_raw_tcp by reading its JSON body, taking the port and the bytes out
// of it with a plain loop and sending the bytes to that port on 127.0.0.1,
// and every other request with the program's version, as the shell's
// app_version does.
// Usage: bare_webkit <page file> <certificate file> <host it is trusted for>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/version.hpp"
#include "minimal_sender.hpp"
#include "plain_byte_loop.hpp"

namespace {

std::string page;

void finish(WebKitURISchemeRequest* request, const std::string& body, const char* type,
            const char* origin) {
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
    webkit_uri_scheme_response_set_content_type(response, type);
    if (origin) {
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin);
        webkit_uri_scheme_response_set_http_headers(response, headers);
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

void serve_page(WebKitURISchemeRequest* request, gpointer) {
    finish(request, page, "text/html", nullptr);
}

std::string read_body(WebKitURISchemeRequest* request) {
    std::string body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) {
        return body;
    }
    char chunk[65536];
    gsize read = 0;
    while (g_input_stream_read_all(stream, chunk, sizeof chunk, &read, nullptr, nullptr) &&
           read > 0) {
        body.append(chunk, read);
    }
    g_object_unref(stream);
    return body;
}

std::string print(WebKitURISchemeRequest* request) {
    const std::string body = read_body(request);
    const std::size_t port_at = body.find("\"port\":");
    const int port = port_at == std::string::npos ? 0 : std::atoi(body.c_str() + port_at + 7);
    return velmorant::bench::send_minimally(static_cast<std::uint16_t>(port),
                                            velmorant::bench::plain_byte_loop(body))
               ? "null"
               : "\"not sent\"";
}

void answer_call(WebKitURISchemeRequest* request, gpointer) {
    static const std::string version = std::string("\"").append(velmorant::VERSION_TEXT) + "\"";
    const std::string path = webkit_uri_scheme_request_get_path(request);
    const std::string answer = path == "/print_raw_tcp" ? print(request) : version;
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    finish(request, answer, "application/json", soup_message_headers_get_one(headers, "Origin"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        g_printerr("usage: %s <page> <certificate> <host>\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    page.assign(std::istreambuf_iterator<char>(file), {});
    gtk_init(nullptr, nullptr);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "velmorant");
    webkit_security_manager_register_uri_scheme_as_secure(security, "velmorant-ipc");
    webkit_web_context_register_uri_scheme(context, "velmorant", serve_page, nullptr, nullptr);
    webkit_web_context_register_uri_scheme(context, "velmorant-ipc", answer_call, nullptr, nullptr);
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(argv[2], nullptr);
    webkit_web_context_allow_tls_certificate_for_host(context, certificate, argv[3]);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Velmorant");
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "velmorant://localhost/index.html");
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
