/*
 * Serializes a URL record into the Standard's getters and full href text, and knows the special
 * schemes with their default ports. The getters build on one another: href combines protocol,
 * host_and_port and pathname, and adds the query and fragment itself. A port is stored only when
 * it differs from the scheme's default, so the text never shows a default port.
 */
#include "url/url.hpp"

#include <array>
#include <utility>

namespace velmorant::url {

std::optional<std::uint16_t> default_port(std::string_view scheme) {
    constexpr std::array<std::pair<std::string_view, std::uint16_t>, 5> PORTS{{
        {"ftp", 21},
        {"http", 80},
        {"https", 443},
        {"ws", 80},
        {"wss", 443},
    }};
    for (const auto& [name, port] : PORTS) {
        if (name == scheme) {
            return port;
        }
    }
    return std::nullopt;
}

// "file" is special but has no default port, so it is checked apart from the port table.
bool is_special_scheme(std::string_view scheme) {
    return scheme == "file" || default_port(scheme).has_value();
}

std::string Url::host_and_port() const {
    std::string text = hostname();
    // A port is written only alongside a host, e.g. host "a.test" with port 8080 gives
    // "a.test:8080".
    if (host && port) {
        text += ':';
        text += port_text();
    }
    return text;
}

std::string Url::pathname() const {
    // An opaque path is returned as stored; a segment list is rebuilt, so ["a", "b"] gives "/a/b"
    // and an empty list gives "".
    if (const auto* opaque = std::get_if<std::string>(&path)) {
        return *opaque;
    }
    std::string text;
    for (const std::string& segment : std::get<std::vector<std::string>>(path)) {
        text += "/" + segment;
    }
    return text;
}

std::string Url::search() const {
    // An empty query gives "" here, while href still writes a lone "?" for a present but empty
    // query.
    return query && !query->empty() ? "?" + *query : std::string();
}

std::string Url::hash() const {
    return fragment && !fragment->empty() ? "#" + *fragment : std::string();
}

std::string Url::href() const {
    std::string text = protocol();
    if (host) {
        text += "//";
        if (!username.empty() || !password.empty()) {
            text += username;
            if (!password.empty()) {
                text += ":" + password;
            }
            text += "@";
        }
        text += host_and_port();
    }
    const auto* segments = std::get_if<std::vector<std::string>>(&path);
    // Without a host, segments ["", "x"] would print "//x", which would read back as a host; the
    // "/." prefix keeps it a path.
    if (!host && segments && segments->size() > 1 && segments->front().empty()) {
        text += "/.";
    }
    text += pathname();
    if (query) {
        text += "?" + *query;
    }
    if (fragment) {
        text += "#" + *fragment;
    }
    return text;
}

}  // namespace velmorant::url
