/*
 * Starts the installer at the given path with INSTALLER_ARGUMENTS, without waiting for it to
 * finish.
 */
#include "platform/installer_start.hpp"

#include <windows.h>

#include <string>

#include "platform/system_error.hpp"
#include "platform/windows/utf8.hpp"

namespace velmorant::platform {

Result<void> start_installer(const std::filesystem::path& installer) {
    // The path is quoted so that spaces in it stay part of the program name.
    std::wstring command_line = L"\"" + installer.native() + L"\"";
    for (std::string_view argument : INSTALLER_ARGUMENTS) {
        command_line += L" " + windows::to_wide(argument);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // TRUE passes handles marked inheritable on to the installer.
    if (!CreateProcessW(installer.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT, nullptr, nullptr, &startup, &process)) {
        return fail(last_system_error_text());
    }
    // Both handles are closed at once, so the installer runs on unwatched.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {};
}

}  // namespace velmorant::platform
