/*
 * Answers the engine's resource requests for the local origin. Paths are looked up in the packaged
 * asset table and served with status 200 and their content type. A missing asset gets 404, and any
 * other lookup error gets 500. Pages of other origins are refused with 403. on_served_origin
 * decides whether an address belongs to that origin, and answer_text builds the UTF-8 plain-text
 * replies.
 */
#include "shell/webview2/local_files.hpp"

#include <cstdint>
#include <span>

#include "shell/asset_lookup.hpp"
#include "shell/webview2/web_origin.hpp"
#include "shell/webview2/web_response.hpp"
#include "url/parser.hpp"

namespace velmorant::shell::webview2 {

namespace {

void answer_text(ICoreWebView2Environment* environment,
                 ICoreWebView2WebResourceRequestedEventArgs* args, int status,
                 std::string_view text) {
    // The body only views the bytes of `text`, so `text` must outlive this call; the literals
    // passed here do.
    respond(environment, args,
            WebResponse{status,
                        "text/plain; charset=utf-8",
                        {},
                        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}});
}

}  // namespace

bool on_served_origin(std::string_view address) {
    auto url = url::parse_url(address);
    // Only the first of LOCAL_SCHEMES counts, and the host must parse as a domain, not an address,
    // equal to LOCAL_HOST.
    return url && url->scheme == LOCAL_SCHEMES.front() && url->host &&
           url->host->kind == url::Host::Kind::Domain && url->host->text == LOCAL_HOST &&
           !url->port;
}

void serve_local_file(const shell::AssetTable& assets, ICoreWebView2Environment* environment,
                      ICoreWebView2WebResourceRequestedEventArgs* args, std::string_view uri) {
    auto url = url::parse_url(uri);
    // An address that does not parse is looked up as "/", the start page.
    auto found = shell::lookup_asset(assets, url ? url->pathname() : "/");
    if (!found) {
        // Only Missing gives 404; every other asset error is reported as damage.
        if (found.error() == shell::AssetError::Missing) {
            answer_text(environment, args, 404, "not found");
        } else {
            answer_text(environment, args, 500, "packaged file damaged");
        }
        return;
    }
    respond(environment, args, WebResponse{200, found->content_type, {}, found->body});
}

void refuse_other_page(ICoreWebView2Environment* environment,
                       ICoreWebView2WebResourceRequestedEventArgs* args) {
    answer_text(environment, args, 403, "not served to pages of other origins");
}

}  // namespace velmorant::shell::webview2
