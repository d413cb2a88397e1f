/*
 * Checks temporary_folder and write_installer against a TMP variable pointed at a scratch folder:
 * ScopedVariable sets the variable for one test and restores or removes it afterwards, and each
 * test reads back the folder or file that the calls produce.
 */
#include "platform/temp_dir.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/system_error.hpp"
#include "updater/installer_file.hpp"
#include "windows/scratch_folder.hpp"

namespace velmorant::platform {
namespace {

namespace fs = std::filesystem;

// One environment variable of this process changed for a test.
class ScopedVariable {
  public:
    ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
        // With no buffer, the call returns the size needed including the terminator, or 0 when the
        // variable is unset.
        DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
        if (size != 0) {
            std::wstring old(size, L'\0');
            // On success the call returns the length without the terminator, so the resize drops
            // it.
            old.resize(GetEnvironmentVariableW(name, old.data(), size));
            old_ = old;
        }
        SetEnvironmentVariableW(name, value.c_str());
    }
    // A null value removes the variable, so one that was unset before ends unset again.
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
    // The second path has non-ASCII letters and is never created.
    for (const fs::path& folder : {scratch.path(), scratch.path() / L"dossier \u00e9t\u00e9"}) {
        ScopedVariable tmp(L"TMP", folder.wstring());
        auto temporary = platform::temporary_folder();
        ASSERT_TRUE(temporary);
        // The folder comes back with a trailing backslash added.
        EXPECT_EQ(temporary->native(), folder.native() + L"\\");
    }
}

std::string file_contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The version text is UTF-8; the file of an earlier run is replaced.
TEST(TemporaryFolder, TakesTheInstallerUnderItsVersionsName) {
    testing::ScratchFolder scratch;
    ScopedVariable tmp(L"TMP", scratch.path().wstring());
    const fs::path expected = scratch.path() / L"Velmorant-update- 0.4.0 \u00e9t\u00e9.exe";
    // The existing file is longer than the new contents, so the check below shows it was replaced
    // whole, not overwritten in part.
    std::ofstream(expected) << "an earlier, longer download";
    auto file = updater::write_installer(" 0.4.0 été", "new");
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file->native(), expected.native());
    EXPECT_EQ(file_contents(expected), "new");
}

TEST(TemporaryFolder, AFolderThatIsGoneFailsAtTheWrite) {
    testing::ScratchFolder scratch;
    // The folder gone is never created, so the write into it fails with ERROR_PATH_NOT_FOUND.
    ScopedVariable tmp(L"TMP", (scratch.path() / L"gone").wstring());
    auto file = updater::write_installer("0.4.0", "new");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error(),
              "Écriture impossible : " + platform::system_error_text(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace velmorant::platform
