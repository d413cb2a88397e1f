#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.hpp"

namespace velmorant::url {

// A parsed host in its serialized form.
struct Host {
    enum class Kind { Domain, Ipv4, Ipv6, Opaque, Empty };
    Kind kind = Kind::Empty;
    std::string text;  // an IPv6 address within its brackets

    friend bool operator==(const Host&, const Host&) = default;
};

// A URL record of the WHATWG URL Standard.
struct Url {
    std::string scheme;
    std::string username;
    std::string password;
    std::optional<Host> host;
    std::optional<std::uint16_t> port;                         // none for the scheme's default port
    std::variant<std::vector<std::string>, std::string> path;  // segments, or opaque
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // The Standard's serializer and getters.
    std::string href() const;
    std::string protocol() const { return scheme + ":"; }
    std::string host_and_port() const;
    std::string hostname() const { return host ? host->text : std::string(); }
    std::string port_text() const { return port ? std::to_string(*port) : std::string(); }
    std::string pathname() const;
    std::string search() const;
    std::string hash() const;
};

// Why an address gave no URL: it is not a URL by the Standard, or telling
// needs a step this parser does not take (international domain names, file
// addresses), so nothing can be said of it with certainty.
enum class UrlFailure { Invalid, Uncertain };

using ParsedUrl = Result<Url, UrlFailure>;

// The default port of a special scheme; none for other schemes.
std::optional<std::uint16_t> default_port(std::string_view scheme);
bool is_special_scheme(std::string_view scheme);

}  // namespace velmorant::url
