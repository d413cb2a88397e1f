/*
 * The constructor opens the current user's User Shell Folders key, saves the type and bytes of its
 * AppData value if it has one, and writes the new folder as REG_EXPAND_SZ; the destructor writes
 * the saved bytes back, or deletes the value when there was none, then closes the key.
 */
#include "windows/roaming_folder_override.hpp"

#include <stdexcept>
#include <string>

namespace velmorant::testing {

namespace {

constexpr const wchar_t* USER_SHELL_FOLDERS =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* ROAMING_VALUE = L"AppData";

}  // namespace

RoamingFolderOverride::RoamingFolderOverride(const std::filesystem::path& folder) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, USER_SHELL_FOLDERS, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &key_) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open the user's shell folders");
    }
    DWORD size = 0;
    // With no buffer, the query only tells whether the value exists and its size in bytes.
    had_value_ =
        RegQueryValueExW(key_, ROAMING_VALUE, nullptr, &old_type_, nullptr, &size) == ERROR_SUCCESS;
    old_value_.resize(size);
    // With no old value the size stays 0 and this query reads nothing.
    RegQueryValueExW(key_, ROAMING_VALUE, nullptr, &old_type_, old_value_.data(), &size);
    std::wstring value = folder.wstring();
    if (RegSetValueExW(key_, ROAMING_VALUE, 0, REG_EXPAND_SZ,
                       reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
        // The destructor does not run when the constructor throws, so the key is closed here.
        RegCloseKey(key_);
        throw std::runtime_error("cannot set the roaming folder");
    }
}

RoamingFolderOverride::~RoamingFolderOverride() {
    if (had_value_) {
        RegSetValueExW(key_, ROAMING_VALUE, 0, old_type_, old_value_.data(),
                       static_cast<DWORD>(old_value_.size()));
    } else {
        RegDeleteValueW(key_, ROAMING_VALUE);
    }
    RegCloseKey(key_);
}

}  // namespace velmorant::testing
