#include "platform/file_system.hpp"

#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/system_error.hpp"
#include "platform/windows/owned_handle.hpp"
#include "platform/windows/write_all.hpp"

namespace velmorant::platform {

namespace {

using Handle = windows::OwnedHandle<void, CloseHandle>;

// The file's attributes, links not followed; none when it cannot be asked.
std::optional<DWORD> attributes_of(const std::filesystem::path& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    return attributes;
}

bool is_folder(const std::filesystem::path& path) {
    auto attributes = attributes_of(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The error of the failing CreateDirectoryW, or 0 when the folder is there.
DWORD make_folder(const std::filesystem::path& folder) {
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
        return 0;
    }
    DWORD code = GetLastError();
    return is_folder(folder) ? 0 : code;
}

DWORD make_folder_tree(const std::filesystem::path& folder) {
    DWORD code = make_folder(folder);
    if (code != ERROR_PATH_NOT_FOUND || folder == folder.parent_path()) {
        return code;
    }
    if (DWORD parent = make_folder_tree(folder.parent_path())) {
        return parent;
    }
    return make_folder(folder);
}

// A new file beside `file` for its next contents, or the error that stopped
// it. Names already taken (left by an ended run) are skipped.
Result<Handle, DWORD> create_temporary_beside(const std::filesystem::path& file,
                                              std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    constexpr int ATTEMPTS = 100;
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < ATTEMPTS && code == ERROR_FILE_EXISTS; ++attempt) {
        temporary = file.parent_path() /
                    (temporary_prefix(file).wstring() + std::to_wstring(GetCurrentProcessId()) +
                     L"-" + std::to_wstring(counter++));
        HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return Handle(handle);
        }
        code = GetLastError();
    }
    return Failure{code};
}

// Writes the whole contents and flushes them to the disk: 0 or the error.
DWORD fill(HANDLE file, std::string_view contents) {
    if (DWORD code = windows::write_all(file, contents)) {
        return code;
    }
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

}  // namespace

Result<void> create_folder_tree(const std::filesystem::path& folder) {
    if (DWORD code = make_folder_tree(folder)) {
        return fail(system_error_text(static_cast<int>(code)));
    }
    return {};
}

Result<void> replace_file_contents(const std::filesystem::path& file, std::string_view contents) {
    std::filesystem::path temporary;
    auto created = create_temporary_beside(file, temporary);
    if (!created) {
        return fail(system_error_text(static_cast<int>(created.error())));
    }
    DWORD code = fill(created->get(), contents);
    created->reset();
    if (code == 0 && !MoveFileExW(temporary.c_str(), file.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        code = GetLastError();
    }
    if (code != 0) {
        DeleteFileW(temporary.c_str());
        return fail(system_error_text(static_cast<int>(code)));
    }
    return {};
}

bool entry_exists(const std::filesystem::path& path) {
    // Opening follows links, so a dangling link counts as no entry; asking
    // for no access rights opens files and folders alike.
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

void remove_file_quietly(const std::filesystem::path& file) {
    auto attributes = attributes_of(file);
    if (!attributes || (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return;
    }
    if ((*attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        // No attribute left must be said as "normal": zero means "no change".
        DWORD writable = *attributes & ~FILE_ATTRIBUTE_READONLY;
        SetFileAttributesW(file.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL);
    }
    DeleteFileW(file.c_str());
}

}  // namespace velmorant::platform
