#include "offline/offline_mark.hpp"

#include <system_error>

#include "platform/app_data_dir.hpp"
#include "platform/file_system.hpp"

namespace velmorant::offline {

namespace {

constexpr const char* MARK_FILE_NAME = "offline-ready";
// Only the mark's presence counts; its content is never read.
constexpr std::string_view MARK_CONTENT = "1";
// The mark is written to a temporary file of this prefix beside it first;
// one that a run ended while writing leaves behind is removed by the next
// write.
constexpr const char* STALE_PREFIX = ".offline-ready.";

// Names are compared in the system's own form, so that no name of the folder
// needs converting.
void remove_stale_temporaries(const std::filesystem::path& folder) {
    const std::filesystem::path prefix(STALE_PREFIX);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().filename().native().starts_with(prefix.native()) &&
            !entry->is_directory(ignored)) {
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

}  // namespace

Result<std::filesystem::path> offline_flag_path(const shell::AppHandle& app) {
    auto roaming = platform::roaming_app_data_dir();
    if (!roaming) {
        return fail("unknown path");
    }
    std::filesystem::path folder = *roaming / app.identifier();
    if (auto created = platform::create_folder_tree(folder); !created) {
        return fail(created.error());
    }
    return folder / MARK_FILE_NAME;
}

bool is_offline_ready(const shell::AppHandle& app) {
    auto mark = offline_flag_path(app);
    return mark && platform::entry_exists(*mark);
}

Result<void> set_offline_ready(const shell::AppHandle& app, bool ready) {
    auto mark = offline_flag_path(app);
    if (!mark) {
        return fail(mark.error());
    }
    remove_stale_temporaries(mark->parent_path());
    if (!ready) {
        platform::remove_file_quietly(*mark);
        return {};
    }
    return platform::replace_file_contents(*mark, MARK_CONTENT);
}

}  // namespace velmorant::offline
