#include "platform/app_data_dir.hpp"

#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/windows/owned_handle.hpp"

namespace velmorant::platform {

std::optional<std::filesystem::path> roaming_app_data_dir() {
    wchar_t* folder = nullptr;
    // The text is the caller's to free, also when the call fails.
    HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
    windows::OwnedHandle<wchar_t, CoTaskMemFree> owned(folder);
    if (FAILED(result) || folder == nullptr) {
        return std::nullopt;
    }
    return std::filesystem::path(folder);
}

}  // namespace velmorant::platform
