#pragma once

#include <filesystem>
#include <optional>

namespace velmorant::platform {

// The user's roaming application-data folder, where each application keeps a
// folder named after its identifier; none when the system names no such
// folder.
std::optional<std::filesystem::path> roaming_app_data_dir();

}  // namespace velmorant::platform
