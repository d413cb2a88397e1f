#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "shell/app_handle.hpp"

namespace velmorant {

// The mark file's path, or the text of the failure that prevented it.
using FlagPath = std::variant<std::filesystem::path, std::string>;

// The mark file in the application's data folder, creating that folder (and
// its parents) when it is missing.
FlagPath offline_flag_path(const shell::AppHandle& app);

// Whether the mark is set: something of its name exists, a folder included.
// Any failure reads as not set.
bool is_offline_ready(const shell::AppHandle& app);

// Sets or clears the mark; the failure text when it cannot be set. Clearing
// never fails once the data folder is there.
std::optional<std::string> set_offline_ready(const shell::AppHandle& app, bool ready);

}  // namespace velmorant
