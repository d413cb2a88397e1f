#include "platform/windows/request_options.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/system_error.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform::windows {
namespace {

using namespace std::chrono_literals;

// What the stand-ins were asked, in order (an option's number, or 0 for the
// time-outs), and the number of the ask that they refuse as WinHTTP would;
// the others reach WinHTTP.
std::vector<DWORD> asked;
DWORD redirect_feature = 0;
std::array<int, 4> timeouts{};
std::size_t refused_ask = SIZE_MAX;

// The ask just recorded, refused or made of WinHTTP with `call`.
template <typename Call>
BOOL refuse_or(Call call) {
    if (asked.size() - 1 == refused_ask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return call();
}

BOOL WINAPI recording_set_option(HINTERNET request, DWORD option, LPVOID value, DWORD size) {
    asked.push_back(option);
    if (option == WINHTTP_OPTION_DISABLE_FEATURE) {
        redirect_feature = *static_cast<DWORD*>(value);
    }
    return refuse_or([&] { return WinHttpSetOption(request, option, value, size); });
}

BOOL WINAPI recording_set_timeouts(HINTERNET request, int resolve, int connect, int send,
                                   int receive) {
    asked.push_back(0);
    timeouts = {resolve, connect, send, receive};
    return refuse_or([&] { return WinHttpSetTimeouts(request, resolve, connect, send, receive); });
}

constexpr OptionSetters RECORDING{recording_set_option, recording_set_timeouts};

// A request handle of WinHTTP's own; nothing is sent.
class RequestOptions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(session_ && connection_ && request_);
        asked.clear();
        refused_ask = SIZE_MAX;
    }

    Internet session_{WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0)};
    Internet connection_{WinHttpConnect(session_.get(), L"localhost", 9, 0)};
    Internet request_{WinHttpOpenRequest(connection_.get(), L"GET", L"/", nullptr,
                                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                         WINHTTP_FLAG_SECURE)};
    const std::string url_ = "https://localhost:9/";
};

// Name resolution too is bounded: a time-out of 0 would let it run forever.
TEST_F(RequestOptions, RedirectsAreOffAndEveryWaitIsBoundedByTheDeadline) {
    const auto prepared = prepare_request(request_.get(), url_,
                                          std::chrono::steady_clock::now() + 3s, 5000, RECORDING);
    ASSERT_TRUE(prepared) << prepared.error();
    EXPECT_EQ(asked, (std::vector<DWORD>{WINHTTP_OPTION_DISABLE_FEATURE, 0,
                                         WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT}));
    EXPECT_EQ(redirect_feature, static_cast<DWORD>(WINHTTP_DISABLE_REDIRECTS));
    for (const int timeout : timeouts) {
        EXPECT_GT(timeout, 0);
        EXPECT_LE(timeout, 3000);
    }
}

// The request is never sent without them: each refusal fails it with the
// system's text, and nothing after it is asked.
TEST_F(RequestOptions, ARefusedOptionFailsTheRequestWithTheSystemsText) {
    for (const std::size_t refused : {0u, 1u, 2u}) {
        SCOPED_TRACE(refused);
        asked.clear();
        refused_ask = refused;
        const auto prepared = prepare_request(
            request_.get(), url_, std::chrono::steady_clock::now() + 3s, 5000, RECORDING);
        ASSERT_FALSE(prepared);
        EXPECT_EQ(prepared.error(),
                  url_ + ": request failed: " + system_error_text(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(asked.size(), refused + 1);
    }
}

}  // namespace
}  // namespace velmorant::platform::windows
