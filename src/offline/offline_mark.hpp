#pragma once

#include <filesystem>

#include "base/result.hpp"

#include "shell/app_handle.hpp"

namespace velmorant::offline {

// The mark file in the application's data folder, creating that folder (and
// its parents) when it is missing; or the text of the failure that
// prevented it.
Result<std::filesystem::path> offline_flag_path(const shell::AppHandle& app);

// Whether the mark is set: something of its name exists, a folder included.
// Any failure reads as not set.
bool is_offline_ready(const shell::AppHandle& app);

// Sets or clears the mark; the failure text when it cannot be set. Clearing
// never fails once the data folder is there.
Result<void> set_offline_ready(const shell::AppHandle& app, bool ready);

}  // namespace velmorant::offline
