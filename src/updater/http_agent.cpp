/*
 * Fills platform HTTPS settings with the updater's fixed timeouts, redirect limit and optional
 * certificate file, then creates the client, passing on its set-up failure.
 */
#include "updater/http_agent.hpp"

namespace velmorant::updater {

Result<platform::HttpsClient> build_http_agent(
    const std::optional<std::filesystem::path>& trusted_certificate_file) {
    platform::HttpsSettings settings;
    settings.connect_timeout = HTTP_CONNECT_TIMEOUT;
    settings.request_timeout = HTTP_REQUEST_TIMEOUT;
    settings.max_redirects = HTTP_MAX_REDIRECTS;
    settings.trusted_certificate_file = trusted_certificate_file;
    return platform::HttpsClient::create(settings);
}

}  // namespace velmorant::updater
