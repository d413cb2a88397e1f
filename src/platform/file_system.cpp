#include "platform/file_system.hpp"

#include <system_error>

namespace velmorant::platform {

std::filesystem::path temporary_prefix(const std::filesystem::path& file) {
    std::filesystem::path prefix(".");
    prefix += file.filename();
    prefix += ".";
    return prefix;
}

// Names are compared in the system's own form, so that no name of the folder
// needs converting.
void remove_leftover_temporaries(const std::filesystem::path& file) {
    const std::filesystem::path prefix = temporary_prefix(file);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(file.parent_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().filename().native().starts_with(prefix.native()) &&
            !entry->is_directory(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

}  // namespace velmorant::platform
