#include "shell/webkitgtk/local_scheme.hpp"

#include <string>

#include "shell/asset_lookup.hpp"
#include "shell/local_origin.hpp"
#include "shell/webkitgtk/gobject_ref.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

void finish_with_error(WebKitURISchemeRequest* request, shell::AssetError failure) {
    GError* error =
        failure == shell::AssetError::Missing
            ? g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found")
            : g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "packaged file damaged");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void on_local_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& assets = *static_cast<const shell::AssetTable*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto found = shell::lookup_asset(assets, path ? path : "");
    if (!found) {
        finish_with_error(request, found.error());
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
    webkit_web_context_register_uri_scheme(context, std::string(shell::LOCAL_SCHEME).c_str(),
                                           on_local_request,
                                           const_cast<shell::AssetTable*>(&assets), nullptr);
}

}  // namespace velmorant::shell::webkitgtk
