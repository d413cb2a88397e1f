#include "platform/windows/tls_protocols.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/system_error.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform::windows {
namespace {

// The system build that the stand-in reports, the protocol sets asked for,
// and whether the ask is refused, as WinHTTP refuses a set it does not know;
// an ask not refused reaches WinHTTP.
DWORD build = 0;
std::vector<DWORD> asked;
bool refused = false;

DWORD stand_in_build() {
    return build;
}

BOOL WINAPI recording_set_option(HINTERNET session, DWORD option, LPVOID value, DWORD size) {
    asked.push_back(*static_cast<DWORD*>(value));
    if (refused) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WinHttpSetOption(session, option, value, size);
}

class ModernTls : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(session_); }

    Internet session_{WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0)};
};

// TLS 1.3 only where the system finished it: Windows 10 and Server 2019 fail
// every handshake once it is on, rather than refuse the option.
TEST_F(ModernTls, OffersTls13FromServer2022AndWindows11On) {
    const DWORD tls12 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
    const DWORD both = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    const struct {
        const char* system;
        DWORD build;
        DWORD protocols;
    } cases[] = {
        {"unknown", 0, tls12},
        {"Windows 10 1809, Server 2019", 17763, tls12},
        {"Windows 10 22H2", 19045, tls12},
        {"one before Server 2022", 20347, tls12},
        {"Server 2022", 20348, both},
        {"Windows 11 21H2", 22000, both},
        {"Windows 11 24H2, Server 2025", 26100, both},
    };
    refused = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        build = c.build;
        asked.clear();
        const auto allowed = allow_modern_tls(session_.get(), recording_set_option, stand_in_build);
        EXPECT_TRUE(allowed) << allowed.error();
        EXPECT_EQ(asked, std::vector<DWORD>{c.protocols});
    }
}

TEST_F(ModernTls, ARefusalFailsWithTheSystemsText) {
    build = 22000;
    asked.clear();
    refused = true;
    const auto allowed = allow_modern_tls(session_.get(), recording_set_option, stand_in_build);
    ASSERT_FALSE(allowed);
    EXPECT_EQ(allowed.error(), system_error_text(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(asked.size(), 1u);
}

TEST(SystemBuildNumber, IsReadFromTheSystem) {
    EXPECT_GT(system_build_number(), 0u);
}

}  // namespace
}  // namespace velmorant::platform::windows
