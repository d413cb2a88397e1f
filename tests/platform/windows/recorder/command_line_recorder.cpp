// A stand-in installer: writes the command line it was given and its
// working folder, one per line in UTF-8, to the file that the variable
// VELMORANT_RECORD names. The record takes its name only once complete.
#include <windows.h>

#include <string>

int main() {
    std::wstring record(MAX_PATH, L'\0');
    record.resize(GetEnvironmentVariableW(L"VELMORANT_RECORD", record.data(), MAX_PATH));
    if (record.empty()) {
        return 2;
    }
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetCurrentDirectoryW(MAX_PATH, folder.data()));
    const std::wstring wide = std::wstring(GetCommandLineW()) + L"\n" + folder + L"\n";
    std::string text(wide.size() * 3, '\0');
    text.resize(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                    text.data(), static_cast<int>(text.size()), nullptr, nullptr));
    const std::wstring part = record + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
