/*
 * Chooses which TLS versions a WinHTTP session may use from the system's build number, which is
 * read at run time through RtlGetVersion in ntdll, and sets them with the given option setter.
 */
#include "platform/windows/tls_protocols.hpp"

#include "platform/system_error.hpp"
#include "platform/windows/system_function.hpp"

namespace velmorant::platform::windows {

namespace {

// Windows Server 2022; Windows 11 starts at 22000.
constexpr DWORD FIRST_BUILD_WITH_TLS13 = 20348;

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

}  // namespace

DWORD system_build_number() {
    const auto get_version =
        system_function<RtlGetVersionFunction>(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // An unknown build, 0, gets TLS 1.2 alone.
    if (get_version == nullptr || get_version(&version) != 0) {
        return 0;
    }
    return version.dwBuildNumber;
}

DWORD modern_tls_protocols(DWORD build) {
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    // E.g. build 19045 stays at TLS 1.2, while 20348 or 22000 add TLS 1.3.
    if (build >= FIRST_BUILD_WITH_TLS13) {
        protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    }
    return protocols;
}

Result<void> allow_modern_tls(HINTERNET session, SetOptionFunction set_option,
                              BuildNumberFunction build_number) {
    DWORD protocols = modern_tls_protocols(build_number());
    // The option sets the whole list of enabled protocols, so older versions are left out.
    if (!set_option(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
        return fail(last_system_error_text());
    }
    return {};
}

}  // namespace velmorant::platform::windows
