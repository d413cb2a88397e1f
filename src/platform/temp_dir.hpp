#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace velmorant::platform {

// The folder for the calling user's temporary files, which other users can
// neither read nor write; or the system error text of what prevented it.
// Windows gives every user a folder of their own. Linux shares /tmp between
// users, so the folder is "velmorant" in $XDG_RUNTIME_DIR when that folder
// exists, else "velmorant-<uid>" in $TMPDIR (else /tmp), made on first use
// and refused unless it is a real folder, not a link, that belongs to the
// user and gives others no access.
Result<std::filesystem::path> temporary_folder();

}  // namespace velmorant::platform
