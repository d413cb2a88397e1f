/*
 * Gives the user's roaming application-data folder from the system's known folders, or none when
 * the system cannot find it.
 */
#include "platform/app_data_dir.hpp"

#include <utility>

#include "platform/windows/known_folder.hpp"

namespace velmorant::platform {

std::optional<std::filesystem::path> roaming_app_data_dir() {
    auto folder = windows::known_folder(FOLDERID_RoamingAppData);
    if (!folder) {
        return std::nullopt;
    }
    return std::move(*folder);
}

}  // namespace velmorant::platform
