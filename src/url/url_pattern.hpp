#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace velmorant::url {

// One compiled component of a URL pattern: any text, exactly one text, or
// any text that begins with a fixed one.
class ComponentMatcher {
  public:
    static ComponentMatcher any() { return ComponentMatcher(Kind::Any, {}); }
    static ComponentMatcher exact(std::string text) { return {Kind::Exact, std::move(text)}; }
    static ComponentMatcher prefix(std::string text) { return {Kind::Prefix, std::move(text)}; }

    bool matches(std::string_view value) const;

  private:
    enum class Kind { Any, Exact, Prefix };
    ComponentMatcher(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Kind kind_;
    std::string text_;
};

// A pattern of the URL Pattern Standard, compiled from a constructor string
// with the shell's defaults. Only the form this program grants is taken:
// scheme "://" host [":" port] [path], where the host is a domain or an IPv4
// address and the path is fixed text, optionally ending in "*". Any other
// pattern syntax (groups, user information, query, fragment, IPv6 hosts)
// gives no pattern rather than a guess.
class UrlPattern {
  public:
    static std::optional<UrlPattern> compile(std::string_view constructor_string);

    // The Standard's test: every component of the URL matches its own.
    bool test(const Url& url) const;

  private:
    UrlPattern() = default;

    ComponentMatcher protocol_ = ComponentMatcher::any();
    ComponentMatcher username_ = ComponentMatcher::any();
    ComponentMatcher password_ = ComponentMatcher::any();
    ComponentMatcher hostname_ = ComponentMatcher::any();
    ComponentMatcher port_ = ComponentMatcher::any();
    ComponentMatcher pathname_ = ComponentMatcher::any();
    ComponentMatcher search_ = ComponentMatcher::any();
    ComponentMatcher hash_ = ComponentMatcher::any();
};

}  // namespace velmorant::url
