#include "platform/windows/known_folder.hpp"

#include "platform/windows/owned_handle.hpp"

namespace velmorant::platform::windows {

Result<std::filesystem::path, HRESULT> known_folder(const KNOWNFOLDERID& folder) {
    wchar_t* path = nullptr;
    // The text is the caller's to free, also when the call fails.
    const HRESULT found = SHGetKnownFolderPath(folder, 0, nullptr, &path);
    OwnedHandle<wchar_t, CoTaskMemFree> owned(path);
    if (FAILED(found) || path == nullptr) {
        return Failure{FAILED(found) ? found : E_FAIL};
    }
    return std::filesystem::path(path);
}

}  // namespace velmorant::platform::windows
