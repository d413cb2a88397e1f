/*
 * Resolves a window's start address against the local origin and passes absolute addresses through
 * unchanged; the origin needs at least one scheme.
 */
#include "shell/local_origin.hpp"

namespace velmorant::shell {

std::string start_address(const LocalOrigin& origin, std::string_view url) {
    if (url.find("://") != std::string_view::npos) {
        return std::string(url);
    }
    while (url.starts_with('/')) {
        url.remove_prefix(1);
    }
    return std::string(origin.schemes.front()) + "://" + std::string(origin.host) + "/" +
           std::string(url);
}

}  // namespace velmorant::shell
