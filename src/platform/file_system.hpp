#pragma once

#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace velmorant::platform {

// Failures are the system error text of the call that failed.

// Creates `folder` and every missing parent; a folder already there is no
// failure.
Result<void> create_folder_tree(const std::filesystem::path& folder);

// Replaces `file` with one holding exactly `contents`. The bytes go to a
// temporary file beside it, reach the disk, and only then take the file's
// name, so `file` is either untouched or complete, never half-written; the
// new name is on the disk too before this returns.
Result<void> replace_file_contents(const std::filesystem::path& file, std::string_view contents);

// How the names of those temporary files begin: ".{file name}.".
std::filesystem::path temporary_prefix(const std::filesystem::path& file);

// Removes the temporary files of `file` that a process which ended while
// replacing it left behind; folders of such a name stay.
void remove_leftover_temporaries(const std::filesystem::path& file);

// Whether an entry of that name exists, links followed; false on any error.
bool entry_exists(const std::filesystem::path& path);

// Deletes the file if the system lets it; a folder of that name stays.
void remove_file_quietly(const std::filesystem::path& file);

}  // namespace velmorant::platform
