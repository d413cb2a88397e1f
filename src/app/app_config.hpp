#pragma once

#include <string>
#include <vector>

#include "base/version.hpp"
#include "shell/window_settings.hpp"

namespace velmorant {

inline constexpr const char* PRODUCT_NAME = "Velmorant";
inline constexpr const char* APP_IDENTIFIER = "net.orvek.quenda";

// Everything that configures the shell, compiled in.
struct ApplicationConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<shell::WindowSettings> windows;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
    bool content_security_policy = false;  // no CSP header, no nonces, no hashes
    bool global_scripting_interface = false;
};

// The configuration with the values the program is built with.
ApplicationConfig make_application_config();

}  // namespace velmorant
