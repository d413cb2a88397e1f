#pragma once

#include <filesystem>
#include <optional>

namespace velmorant::platform {

// The folder for the calling user's temporary files; none when the system
// names none.
std::optional<std::filesystem::path> temporary_folder();

}  // namespace velmorant::platform
