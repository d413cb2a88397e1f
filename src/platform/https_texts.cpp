/*
 * Builds the one-line failure texts of the https client, each starting with the address concerned
 * and then what went wrong; the functions share no state and can be called in any order.
 */
#include "platform/https_texts.hpp"

namespace velmorant::platform {

std::string status_failure_text(const std::string& final_url, int status,
                                const std::string& first_url, unsigned redirects) {
    std::string text = final_url + ": status code " + std::to_string(status);
    // Only a followed redirect makes first_url differ from final_url, so it is named just then;
    // with 0 redirects the text ends after the status.
    if (redirects > 0) {
        text += " (redirected from " + first_url + ")";
    }
    return text;
}

std::string refused_redirect_text(const std::string& from, const std::string& to) {
    return from + ": redirect to " + to + " refused: only https addresses are followed";
}

std::string invalid_redirect_text(const std::string& from, const std::string& location) {
    return from + ": redirect to " + location + " refused: not a valid address";
}

std::string differing_locations_text(const std::string& from,
                                     const std::vector<std::string>& locations) {
    std::string targets;
    for (const std::string& location : locations) {
        // Puts " or " only between values: {a, b, c} gives "a or b or c", and an empty list leaves
        // targets empty.
        targets += (targets.empty() ? "" : " or ") + location;
    }
    return from + ": redirect to " + targets + " refused: the Location headers differ";
}

std::string too_many_redirects_text(const std::string& from, unsigned followed) {
    return from + ": too many redirects: " + std::to_string(followed) + " followed";
}

}  // namespace velmorant::platform
