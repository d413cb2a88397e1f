#include "platform/temp_dir.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "windows/scratch_folder.hpp"

namespace velmorant {
namespace {

namespace fs = std::filesystem;

// One environment variable of this process changed for a test.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
        if (size != 0) {
            std::wstring old(size, L'\0');
            old.resize(GetEnvironmentVariableW(name, old.data(), size));
            old_ = old;
        }
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const wchar_t* name_;
    std::optional<std::wstring> old_;
};

// For an ordinary account both system calls name the folder of TMP.
TEST(TemporaryFolder, IsTheFolderTheAccountConfigures) {
    testing::ScratchFolder scratch;
    for (const fs::path& folder : {scratch.path(), scratch.path() / L"dossier \u00e9t\u00e9"}) {
        ScopedVariable tmp(L"TMP", folder.wstring());
        auto temporary = platform::temporary_folder();
        ASSERT_TRUE(temporary);
        EXPECT_EQ(temporary->native(), folder.native() + L"\\");
    }
}

}  // namespace
}  // namespace velmorant
