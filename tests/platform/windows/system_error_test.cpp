#include "platform/system_error.hpp"

#include <windows.h>
#include <winsock2.h>

#include <gtest/gtest.h>

namespace velmorant::platform {
namespace {

// The system's wording differs between Windows versions and Wine: only the
// frame and the code are compared.
TEST(SystemErrorText, FramesTheSystemMessageWithTheCode) {
    const int codes[] = {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS};
    for (int code : codes) {
        std::string text = platform::system_error_text(code);
        SCOPED_TRACE(text);
        std::string suffix = " (os error " + std::to_string(code) + ")";
        ASSERT_TRUE(text.ends_with(suffix));
        std::string message = text.substr(0, text.size() - suffix.size());
        ASSERT_FALSE(message.empty());
        // The line end that the system puts after its message is gone.
        EXPECT_EQ(std::string_view(" \t\r\n\f").find(message.back()), std::string_view::npos);
    }
}

TEST(SystemErrorText, CodeWithoutMessageNamesTheFormattingFailure) {
    // Wine has no text for this code (WSAETIMEDOUT); the system's own table
    // reports ERROR_MR_MID_NOT_FOUND then.
    std::string text = platform::system_error_text(WSAETIMEDOUT);
    if (text.ends_with(" (os error 10060)")) {
        GTEST_SKIP() << "this system has a message for 10060: " << text;
    }
    EXPECT_EQ(text, "OS Error 10060 (FormatMessageW() returned error " +
                        std::to_string(ERROR_MR_MID_NOT_FOUND) + ")");
}

TEST(SystemErrorText, LastErrorIsTheCallingThreadsLastError) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(platform::last_system_error_text(),
              platform::system_error_text(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace velmorant::platform
