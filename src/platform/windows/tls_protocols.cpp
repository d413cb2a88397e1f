#include "platform/windows/tls_protocols.hpp"

#include "platform/system_error.hpp"

namespace velmorant::platform::windows {

Result<void> allow_modern_tls(HINTERNET session, SetOptionFunction set_option) {
    for (DWORD protocols : {static_cast<DWORD>(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 |
                                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3),
                            static_cast<DWORD>(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2)}) {
        if (set_option(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
            return {};
        }
    }
    return fail(last_system_error_text());
}

}  // namespace velmorant::platform::windows
