#include "shell/webkitgtk/web_context.hpp"

#include <string>

#include "shell/webkitgtk/bridge_scheme.hpp"
#include "shell/webkitgtk/local_scheme.hpp"

namespace velmorant::shell::webkitgtk {

namespace {

std::string in_folder(const std::string& folder, const char* name) {
    gchar* path = g_build_filename(folder.c_str(), name, nullptr);
    std::string joined = path;
    g_free(path);
    return joined;
}

// The user's data folder ($XDG_DATA_HOME, else ~/.local/share) joined with
// the identifier holds cookies, storage and caches alike, so that the hosted
// application's offline cache survives from one run to the next.
GObjectRef<WebKitWebsiteDataManager> persistent_data_manager(std::string_view identifier) {
    std::string folder = in_folder(g_get_user_data_dir(), std::string(identifier).c_str());
    std::string caches = in_folder(folder, "cache");
    auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", folder.c_str(),
                     "base-cache-directory", caches.c_str(), nullptr));
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager),
        in_folder(folder, "cookies.sqlite").c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return GObjectRef<WebKitWebsiteDataManager>(manager);
}

// A secure scheme is no mixed content for https pages, so that pages of the
// application host reach the bridge (and are refused there, not by the
// engine), and the local origin's pages are secure contexts.
void register_secure(WebKitWebContext* context, std::string_view scheme) {
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
}

std::string host_name(std::string_view host) {
    if (host.starts_with('[')) {
        return std::string(host.substr(1, host.find(']') - 1));
    }
    return std::string(host.substr(0, host.find(':')));
}

// A test build trusts its loopback server's certificate, for its hosts only;
// a production build names no certificate.
void trust_test_certificate(WebKitWebContext* context, const shell::TrustedCertificate& trusted) {
    GObjectRef<GTlsCertificate> certificate(
        g_tls_certificate_new_from_file(trusted.file.c_str(), nullptr));
    if (!certificate) {
        return;
    }
    for (std::string_view host : trusted.hosts) {
        webkit_web_context_allow_tls_certificate_for_host(context, certificate.get(),
                                                          host_name(host).c_str());
    }
}

}  // namespace

GObjectRef<WebKitWebContext> make_web_context(
    std::string_view identifier, const std::optional<shell::TrustedCertificate>& test_certificate) {
    auto manager = persistent_data_manager(identifier);
    GObjectRef<WebKitWebContext> context(
        webkit_web_context_new_with_website_data_manager(manager.get()));
    // The hosted application is remote content: its pages run sandboxed.
    webkit_web_context_set_sandbox_enabled(context.get(), TRUE);
    register_secure(context.get(), LOCAL_SCHEME);
    register_secure(context.get(), IPC_SCHEME);
    if (test_certificate) {
        trust_test_certificate(context.get(), *test_certificate);
    }
    return context;
}

}  // namespace velmorant::shell::webkitgtk
