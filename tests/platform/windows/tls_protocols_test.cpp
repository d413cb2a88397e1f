#include "platform/windows/tls_protocols.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/system_error.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform::windows {
namespace {

// The protocol sets asked for, in order, and how many asks are refused, as
// WinHTTP without TLS 1.3 refuses them, before the rest reach WinHTTP.
std::vector<DWORD> asked;
int refusals = 0;

BOOL WINAPI refusing_set_option(HINTERNET session, DWORD option, LPVOID value, DWORD size) {
    asked.push_back(*static_cast<DWORD*>(value));
    if (refusals > 0) {
        --refusals;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WinHttpSetOption(session, option, value, size);
}

TEST(ModernTls, FallsBackToTls12WhereTheSystemRefusesTls13) {
    Internet session(WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                 WINHTTP_NO_PROXY_BYPASS, 0));
    ASSERT_TRUE(session);
    const DWORD both = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    const DWORD tls12 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    const struct {
        int refusals;
        std::vector<DWORD> asked;
        bool allowed;
    } cases[] = {
        {0, {both}, true},
        {1, {both, tls12}, true},
        {2, {both, tls12}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusals);
        asked.clear();
        refusals = c.refusals;
        auto allowed = allow_modern_tls(session.get(), refusing_set_option);
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(static_cast<bool>(allowed), c.allowed);
        if (!allowed) {
            EXPECT_EQ(allowed.error(), system_error_text(ERROR_INVALID_PARAMETER));
        }
    }
}

}  // namespace
}  // namespace velmorant::platform::windows
