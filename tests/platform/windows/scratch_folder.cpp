/*
 * Each ScratchFolder makes a fresh empty folder under the temporary directory, named by process id
 * and a counter, and its destructor removes it with everything inside, ignoring failures.
 */
#include "windows/scratch_folder.hpp"

#include <windows.h>

#include <atomic>
#include <string>

namespace velmorant::testing {

namespace {

// Read-only entries would stop the removal.
void make_writable(const std::filesystem::path& folder) {
    std::error_code ignored;
    for (std::filesystem::recursive_directory_iterator entry(folder, ignored), end; entry != end;
         entry.increment(ignored)) {
        SetFileAttributesW(entry->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // Shared by all instances and atomic, so no two folders in one process get the same name.
    static std::atomic<unsigned> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            (L"velmorant-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(counter++));
    // Clears whatever an earlier process with the same id left there.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    make_writable(path_);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmorant::testing
