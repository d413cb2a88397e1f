#include "shell/webkitgtk/local_scheme.hpp"

#include <string>

#include "shell/asset_lookup.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

// The engine applies neither frame-ancestors nor X-Frame-Options to the
// answers of a scheme of the shell's. A request made while the web view
// shows a page of another origin comes from that page, a frame of it
// included: the shell's own pages, whose calls skip the permission table,
// are not served to it. A top-level load shows its own address already.
bool for_own_page(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* shown = view ? webkit_web_view_get_uri(view) : nullptr;
    if (!shown) {
        return true;
    }
    GUri* address = g_uri_parse(shown, G_URI_FLAGS_NONE, nullptr);
    const bool own = address && g_uri_get_scheme(address) == LOCAL_SCHEME &&
                     g_uri_get_host(address) && g_uri_get_host(address) == LOCAL_HOST;
    if (address) {
        g_uri_unref(address);
    }
    return own;
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
    GError* error = g_error_new_literal(G_IO_ERROR, code, message);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void on_local_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& assets = *static_cast<const shell::AssetTable*>(data);
    if (!for_own_page(request)) {
        finish_with_error(request, G_IO_ERROR_PERMISSION_DENIED,
                          "not served to pages of other origins");
        return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto found = shell::lookup_asset(assets, path ? path : "");
    if (!found) {
        if (found.error() == shell::AssetError::Missing) {
            finish_with_error(request, G_IO_ERROR_NOT_FOUND, "not found");
        } else {
            finish_with_error(request, G_IO_ERROR_INVALID_DATA, "packaged file damaged");
        }
        return;
    }
    auto size = static_cast<gint64>(found->body.size());
    GBytes* bytes = g_bytes_new(found->body.data(), found->body.size());
    GObjectRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    webkit_uri_scheme_request_finish(request, stream.get(), size, found->content_type.c_str());
}

}  // namespace

void serve_local_origin(WebKitWebContext* context, const shell::AssetTable& assets) {
    webkit_web_context_register_uri_scheme(context, std::string(LOCAL_SCHEME).c_str(),
                                           on_local_request,
                                           const_cast<shell::AssetTable*>(&assets), nullptr);
}

}  // namespace velmorant::shell::webkitgtk
