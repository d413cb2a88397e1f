#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "platform/https_client.hpp"

namespace velmorant::updater {

inline constexpr std::chrono::seconds HTTP_CONNECT_TIMEOUT{5};
inline constexpr std::chrono::seconds HTTP_REQUEST_TIMEOUT{120};
inline constexpr unsigned HTTP_MAX_REDIRECTS = 4;

// A new HTTPS client for one request of the self-update, with its fixed
// deadlines and redirect rule. `trusted_certificate_file` is for test
// builds only. Fails with the system's text when TLS cannot be set up.
Result<platform::HttpsClient> build_http_agent(
    const std::optional<std::filesystem::path>& trusted_certificate_file);

}  // namespace velmorant::updater
