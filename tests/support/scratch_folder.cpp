#include "support/scratch_folder.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/system_error.hpp"

namespace velmorant::testing {

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmorant-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp: " + platform::last_system_error_text());
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace velmorant::testing
