#include "platform/temp_dir.hpp"

#include <windows.h>

#include <string>

#include "platform/system_error.hpp"
#include "platform/windows/system_function.hpp"
#include "platform/windows/write_all.hpp"

namespace velmorant::platform {

namespace {

using GetTempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);

// GetTempPath2W gives SYSTEM processes a folder that other users cannot
// read; systems before it (and Wine) only have GetTempPathW, which gives the
// same folder to every other process.
GetTempPathFunction temp_path_function() {
    static const auto get_temp_path_2 =
        windows::kernel32_function<GetTempPathFunction>("GetTempPath2W");
    return get_temp_path_2 != nullptr ? get_temp_path_2 : GetTempPathW;
}

// Writes `contents` to `file`, replacing any file of that name.
Result<std::filesystem::path> write_program(std::filesystem::path file, std::string_view contents) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return fail(last_system_error_text());
    }
    DWORD code = windows::write_all(handle, contents);
    if (!CloseHandle(handle) && code == 0) {
        code = GetLastError();
    }
    if (code != 0) {
        return fail(system_error_text(static_cast<int>(code)));
    }
    return file;
}

}  // namespace

Result<std::filesystem::path> temporary_folder() {
    GetTempPathFunction get_temp_path = temp_path_function();
    std::wstring folder(MAX_PATH + 1, L'\0');
    DWORD length = get_temp_path(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
        // Too small: the length asked for includes the terminating null.
        folder.resize(length);
        length = get_temp_path(static_cast<DWORD>(folder.size()), folder.data());
    }
    if (length == 0) {
        return fail(last_system_error_text());
    }
    if (length >= folder.size()) {
        // The variables changed between the two calls.
        return fail(system_error_text(ERROR_INSUFFICIENT_BUFFER));
    }
    folder.resize(length);
    return std::filesystem::path(folder);
}

Result<std::filesystem::path> write_temporary_program(const std::filesystem::path& name,
                                                      std::string_view contents) {
    return temporary_folder().and_then([&](const std::filesystem::path& folder) {
        return write_program(folder / name, contents);
    });
}

}  // namespace velmorant::platform
