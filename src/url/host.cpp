/*
 * Turns the host text of a URL into a Host. Bracketed text is read as an IPv6 address. Hosts of
 * non-special schemes stay opaque, with C0 controls percent-encoded. Other hosts are
 * percent-decoded, lower-cased and checked as domains, or as IPv4 addresses when their last label
 * is a number. Text that the rules reject fails as Invalid, and a domain that needs international
 * domain rules fails as Uncertain.
 */
#include "url/host.hpp"

#include <algorithm>

#include "base/ascii.hpp"
#include "url/ip_address.hpp"
#include "url/percent_encoding.hpp"

namespace velmorant::url {
namespace {

bool is_forbidden_host_code_point(char c) {
    // The explicit length keeps the leading NUL byte in the set; without it the literal would end
    // at that byte.
    constexpr std::string_view forbidden{"\0\t\n\r #/:<>?@[\\]^|", 17};
    return forbidden.find(c) != std::string_view::npos;
}

bool is_forbidden_domain_code_point(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Beyond the host set, domains also refuse every C0 control, DEL and "%"; the check runs on
    // text that is already decoded.
    return is_forbidden_host_code_point(c) || byte < 0x20 || c == '%' || byte == 0x7F;
}

bool has_ace_label(std::string_view domain) {
    // Checks the start of each dot-separated label. The caller lower-cases first, so "XN--" is
    // caught too.
    for (std::size_t start = 0; start <= domain.size();) {
        if (domain.substr(start).starts_with("xn--")) {
            return true;
        }
        const std::size_t dot = domain.find('.', start);
        if (dot == std::string_view::npos) {
            return false;
        }
        start = dot + 1;
    }
    return false;
}

ParsedHost parse_opaque_host(std::string_view input) {
    if (std::any_of(input.begin(), input.end(), is_forbidden_host_code_point)) {
        return Failure{UrlFailure::Invalid};
    }
    std::string text;
    for (char c : input) {
        append_encoded(c, EncodeSet::C0Control, text);
    }
    // An empty input gives an Empty host, not an Opaque one.
    return Host{text.empty() ? Host::Kind::Empty : Host::Kind::Opaque, std::move(text)};
}

// Domain to ASCII for a domain that is ASCII and holds no "xn--" label,
// where it comes down to lower-casing; the rest needs the international
// domain name rules, which this parser does not apply.
ParsedHost parse_domain(std::string_view input) {
    // Decoding comes first, so an encoded forbidden byte such as "%2F" is still refused below and
    // an encoded non-ASCII byte makes the result Uncertain.
    std::string domain = percent_decode(input);
    if (std::any_of(domain.begin(), domain.end(), [](char c) { return c & 0x80; })) {
        return Failure{UrlFailure::Uncertain};
    }
    std::transform(domain.begin(), domain.end(), domain.begin(), ascii_lower);
    if (std::any_of(domain.begin(), domain.end(), is_forbidden_domain_code_point)) {
        return Failure{UrlFailure::Invalid};
    }
    if (has_ace_label(domain)) {
        return Failure{UrlFailure::Uncertain};
    }
    if (!ends_in_number(domain)) {
        return Host{Host::Kind::Domain, std::move(domain)};
    }
    const auto address = parse_ipv4(domain);
    if (!address) {
        return Failure{UrlFailure::Invalid};
    }
    return Host{Host::Kind::Ipv4, serialize_ipv4(*address)};
}

}  // namespace

ParsedHost parse_host(std::string_view input, bool is_opaque) {
    if (input.starts_with('[')) {
        // A lone "[" or an unclosed bracket fails. The brackets are stripped before parsing and
        // put back around the serialized form.
        const auto address = input.size() >= 2 && input.ends_with(']')
                                 ? parse_ipv6(input.substr(1, input.size() - 2))
                                 : std::nullopt;
        if (!address) {
            return Failure{UrlFailure::Invalid};
        }
        // Not "[" + serialize_ipv6(...): GCC 12 sees a false overlap (-Wrestrict) there.
        const std::string serialized = serialize_ipv6(*address);
        return Host{Host::Kind::Ipv6, "[" + serialized + "]"};
    }
    if (is_opaque) {
        return parse_opaque_host(input);
    }
    return parse_domain(input);
}

}  // namespace velmorant::url
