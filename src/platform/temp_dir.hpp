#pragma once

#include <filesystem>
#include <string_view>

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

// Creates the file `name` in that folder, or empties the file of that name,
// and writes `contents` into it, able to run: its path, or the system error
// text of what prevented it. On Linux the folder is opened once, without
// following a link, checked through that handle, and the file is created
// relative to it, so that nothing can swap the folder between the check and
// the write; a link in the file's place is not followed either, and the file
// is for its owner alone.
Result<std::filesystem::path> write_temporary_program(const std::filesystem::path& name,
                                                      std::string_view contents);

}  // namespace velmorant::platform
