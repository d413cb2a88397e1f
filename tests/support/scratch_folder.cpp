#include "support/scratch_folder.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/random.hpp"

namespace velmorant::testing {

namespace {

namespace fs = std::filesystem;

// Enough random bits that no other test, run or user holds the name.
fs::path unused_name() {
    std::uint64_t value = 0;
    platform::fill_random({reinterpret_cast<std::uint8_t*>(&value), sizeof value});
    return "velmorant-test-" + std::to_string(value);
}

// Read-only entries would stop the removal on Windows. Links are left as
// they are: what they point to lies outside the folder.
void make_writable(const fs::path& folder) {
    std::error_code ignored;
    for (fs::recursive_directory_iterator entry(folder, ignored), end; entry != end;
         entry.increment(ignored)) {
        if (!entry->is_symlink(ignored)) {
            fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
        }
    }
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // Making the folder fails rather than reuse one that exists.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / unused_name();
        if (fs::create_directory(candidate)) {
            fs::permissions(candidate, fs::perms::owner_all);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("no unused scratch folder name");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    make_writable(path_);
    fs::remove_all(path_, ignored);
}

}  // namespace velmorant::testing
