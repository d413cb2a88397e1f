#include "offline/offline_mark.hpp"

#include "platform/app_data_dir.hpp"
#include "platform/file_system.hpp"

namespace velmorant::offline {

namespace {

constexpr const char* MARK_FILE_NAME = "offline-ready";
// Only the mark's presence counts; its content is never read.
constexpr std::string_view MARK_CONTENT = "1";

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
    // A run that ended while writing the mark left its temporary file.
    platform::remove_leftover_temporaries(*mark);
    if (!ready) {
        platform::remove_file_quietly(*mark);
        return {};
    }
    return platform::replace_file_contents(*mark, MARK_CONTENT);
}

}  // namespace velmorant::offline
