#pragma once

#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>

#include "base/result.hpp"

namespace velmorant::platform::windows {

// The path of one of the system's known folders (FOLDERID_*), or the
// HRESULT of the failed look-up.
Result<std::filesystem::path, HRESULT> known_folder(const KNOWNFOLDERID& folder);

}  // namespace velmorant::platform::windows
