#include "platform/app_data_dir.hpp"

#include <cstdlib>

namespace velmorant::platform {

namespace {

// A relative value would depend on the working folder, so it names nothing.
std::optional<std::filesystem::path> absolute_path_from(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<std::filesystem::path> roaming_app_data_dir() {
    if (auto config_home = absolute_path_from("XDG_CONFIG_HOME")) {
        return config_home;
    }
    if (auto home = absolute_path_from("HOME")) {
        return *home / ".config";
    }
    return std::nullopt;
}

}  // namespace velmorant::platform
