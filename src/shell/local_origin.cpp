#include "shell/local_origin.hpp"

namespace velmorant::shell {

std::string start_address(std::string_view url) {
    if (url.find("://") != std::string_view::npos) {
        return std::string(url);
    }
    while (url.starts_with('/')) {
        url.remove_prefix(1);
    }
    return std::string(LOCAL_ORIGIN) + "/" + std::string(url);
}

}  // namespace velmorant::shell
