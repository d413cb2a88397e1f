#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/https_client.hpp"

namespace velmorant::updater {

// The servers that the self-update talks to, as the executable was built
// for them; a host may carry a port.
struct UpdateServers {
    std::string app_host;
    std::string backend_host;
    // Test builds only: the loopback server's certificate, trusted in place
    // of the system's store.
    std::optional<std::filesystem::path> trusted_certificate_file;
    // Tests only: a client other than the program's own.
    std::optional<platform::HttpsSettings> client_settings;
};

}  // namespace velmorant::updater
