#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace velmorant::updater {

// "Velmorant-update-{}.exe" with the version text, unchanged, in the braces.
std::string installer_file_name(std::string_view version);

// Nothing when the write succeeded, else "Écriture impossible : {}" with
// the system's description of the error.
std::optional<std::string> describe_write_error(const Result<void>& write);

// Writes the installer for `version` into the temporary folder, replacing a
// file of that name: its path, or the text of describe_write_error. A partly
// written file stays.
Result<std::filesystem::path> write_installer(std::string_view version, std::string_view bytes);

}  // namespace velmorant::updater
