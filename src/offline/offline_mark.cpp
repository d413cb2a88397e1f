#include "offline/offline_mark.hpp"

#include "platform/app_data_dir.hpp"
#include "platform/file_system.hpp"

namespace velmorant {

namespace {

constexpr const char* MARK_FILE_NAME = "offline-ready";
// Only the mark's presence counts; its content is never read.
constexpr std::string_view MARK_CONTENT = "1";

}  // namespace

FlagPath offline_flag_path(const shell::AppHandle& app) {
    auto roaming = platform::roaming_app_data_dir();
    if (!roaming) {
        return std::string("unknown path");
    }
    std::filesystem::path folder = *roaming / app.identifier();
    if (auto failure = platform::create_folder_tree(folder)) {
        return *failure;
    }
    return folder / MARK_FILE_NAME;
}

bool is_offline_ready(const shell::AppHandle& app) {
    FlagPath path = offline_flag_path(app);
    const auto* mark = std::get_if<std::filesystem::path>(&path);
    return mark != nullptr && platform::entry_exists(*mark);
}

std::optional<std::string> set_offline_ready(const shell::AppHandle& app, bool ready) {
    FlagPath path = offline_flag_path(app);
    if (const auto* failure = std::get_if<std::string>(&path)) {
        return *failure;
    }
    const auto& mark = std::get<std::filesystem::path>(path);
    if (!ready) {
        platform::remove_file_quietly(mark);
        return std::nullopt;
    }
    return platform::replace_file_contents(mark, MARK_CONTENT);
}

}  // namespace velmorant
