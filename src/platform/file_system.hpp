#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmorant::platform {

// Failures are the system error text of the call that failed.

// Creates `folder` and every missing parent; a folder already there is no
// failure.
std::optional<std::string> create_folder_tree(const std::filesystem::path& folder);

// Replaces `file` with one holding exactly `contents`. The bytes go to a
// temporary file beside it, reach the disk, and only then take the file's
// name, so `file` is either untouched or complete, never half-written; the
// new name is on the disk too before this returns.
std::optional<std::string> replace_file_contents(const std::filesystem::path& file,
                                                 std::string_view contents);

// Whether an entry of that name exists, links followed; false on any error.
bool entry_exists(const std::filesystem::path& path);

// Deletes the file if the system lets it; a folder of that name stays.
void remove_file_quietly(const std::filesystem::path& file);

}  // namespace velmorant::platform
