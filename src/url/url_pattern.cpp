#include "url/url_pattern.hpp"

#include <algorithm>

#include "base/ascii.hpp"
#include "url/host.hpp"

namespace velmorant::url {
namespace {

constexpr auto NONE = std::string_view::npos;

// What a constructor string of the taken form names; absent parts stay none.
struct ConstructorParts {
    std::string_view protocol;
    std::string_view hostname;
    std::optional<std::string_view> port;
    std::optional<std::string_view> pathname;
};

std::optional<ConstructorParts> split_constructor_string(std::string_view text) {
    const std::size_t scheme_end = text.find("://");
    if (scheme_end == NONE || text.find_first_of("?#@[]") != NONE) {
        return std::nullopt;
    }
    ConstructorParts parts;
    parts.protocol = text.substr(0, scheme_end);
    const std::string_view rest = text.substr(scheme_end + 3);
    const std::size_t path_start = rest.find('/');
    const std::string_view authority = rest.substr(0, path_start);
    if (path_start != NONE) {
        parts.pathname = rest.substr(path_start);
    }
    const std::size_t colon = authority.find(':');
    parts.hostname = authority.substr(0, colon);
    if (colon != NONE) {
        parts.port = authority.substr(colon + 1);
    }
    return parts;
}

// A scheme as fixed pattern text, lower-cased as canonicalising it does. A
// "+" would be a pattern modifier and is not taken.
std::optional<std::string> canonical_protocol(std::string_view text) {
    const bool valid = !text.empty() && is_ascii_alpha(text.front()) &&
                       std::all_of(text.begin(), text.end(), [](char c) {
                           return is_ascii_alphanumeric(c) || c == '-' || c == '.';
                       });
    if (!valid) {
        return std::nullopt;
    }
    std::string scheme(text);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), ascii_lower);
    return scheme;
}

// The host canonicalised the way URL parsing gives page hosts, so that both
// compare in one form.
std::optional<ComponentMatcher> compile_hostname(std::string_view text, bool special) {
    if (text.empty() || text.find_first_of("*(){}?+\\") != NONE) {
        return std::nullopt;
    }
    const ParsedHost host = parse_host(text, !special);
    if (host) {
        return ComponentMatcher::exact(host->text);
    }
    return std::nullopt;
}

// A port as URL parsing leaves it: the scheme's default port becomes empty.
std::optional<ComponentMatcher> compile_port(std::string_view text, std::string_view scheme) {
    if (!std::all_of(text.begin(), text.end(), is_ascii_digit)) {
        return std::nullopt;
    }
    if (text.empty()) {
        return ComponentMatcher::exact({});
    }
    unsigned long number = 0;
    for (char digit : text) {
        number = std::min(number * 10 + static_cast<unsigned long>(digit - '0'), 65536ul);
    }
    if (number > 65535) {
        return std::nullopt;
    }
    return ComponentMatcher::exact(default_port(scheme) == number ? std::string()
                                                                  : std::to_string(number));
}

// "*", or a fixed path that URL parsing would leave as it is (no dot
// segments, nothing to percent-encode), optionally followed by "*".
std::optional<ComponentMatcher> compile_pathname(std::string_view text) {
    if (text == "*") {
        return ComponentMatcher::any();
    }
    const bool wildcard = text.ends_with('*');
    const std::string_view fixed = wildcard ? text.substr(0, text.size() - 1) : text;
    const bool canonical =
        fixed.starts_with('/') && std::all_of(fixed.begin(), fixed.end(), [](char c) {
            return is_ascii_alphanumeric(c) || c == '/' || c == '-' || c == '_' || c == '~';
        });
    if (!canonical) {
        return std::nullopt;
    }
    return wildcard ? ComponentMatcher::prefix(std::string(fixed))
                    : ComponentMatcher::exact(std::string(fixed));
}

}  // namespace

bool ComponentMatcher::matches(std::string_view value) const {
    switch (kind_) {
        case Kind::Any:
            return true;
        case Kind::Exact:
            return value == text_;
        case Kind::Prefix:
            return value.starts_with(text_);
    }
    return false;
}

std::optional<UrlPattern> UrlPattern::compile(std::string_view constructor_string) {
    const auto parts = split_constructor_string(constructor_string);
    const auto scheme = parts ? canonical_protocol(parts->protocol) : std::nullopt;
    if (!scheme) {
        return std::nullopt;
    }
    // A hostname given without a port makes the port empty. The shell's
    // defaults then make an absent, empty or "/" path any path; search and
    // hash are absent here and become any text, as do username and password.
    const std::string_view path = parts->pathname.value_or("");
    auto hostname = compile_hostname(parts->hostname, is_special_scheme(*scheme));
    auto port = compile_port(parts->port.value_or(""), *scheme);
    auto pathname = compile_pathname(path.empty() || path == "/" ? "*" : path);
    if (!hostname || !port || !pathname) {
        return std::nullopt;
    }
    UrlPattern pattern;
    pattern.protocol_ = ComponentMatcher::exact(*scheme);
    pattern.hostname_ = std::move(*hostname);
    pattern.port_ = std::move(*port);
    pattern.pathname_ = std::move(*pathname);
    return pattern;
}

bool UrlPattern::test(const Url& url) const {
    return protocol_.matches(url.scheme) && username_.matches(url.username) &&
           password_.matches(url.password) && hostname_.matches(url.hostname()) &&
           port_.matches(url.port_text()) && pathname_.matches(url.pathname()) &&
           search_.matches(url.query.value_or("")) && hash_.matches(url.fragment.value_or(""));
}

}  // namespace velmorant::url
