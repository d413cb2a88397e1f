#include "platform/windows/module_error.hpp"

#include <gtest/gtest.h>

#include "platform/system_error.hpp"
#include "platform/windows/winhttp_transfer.hpp"

namespace velmorant::platform::windows {
namespace {

// A module's message table is read where it has the code (Wine's
// winhttp.dll has none, its wininet.dll has one for the same numbers); the
// system's table and the numbered fallback where it has not.
TEST(ModuleErrorText, ReadsTheModulesMessageTable) {
    HMODULE wininet = LoadLibraryW(L"wininet.dll");
    ASSERT_NE(wininet, nullptr);
    const std::string text = module_error_text(wininet, ERROR_WINHTTP_CONNECTION_ERROR);
    EXPECT_TRUE(text.ends_with(" (os error 12030)")) << text;
    EXPECT_EQ(text.find("FormatMessageW"), std::string::npos) << text;
    FreeLibrary(wininet);
    EXPECT_EQ(module_error_text(nullptr, ERROR_FILE_NOT_FOUND),
              system_error_text(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(failure_text("https://h/", ERROR_WINHTTP_CONNECTION_ERROR)
                    .starts_with("https://h/: connection failed: "));
}

}  // namespace
}  // namespace velmorant::platform::windows
