#pragma once

#include <string_view>
#include <variant>

#include "url/url.hpp"

namespace velmorant::url {

using ParsedHost = Result<Host, UrlFailure>;

// The Standard's host parser. A domain is taken with certainty only when it
// is ASCII after percent-decoding and has no "xn--" label: anything else
// needs the international domain name rules and is uncertain.
ParsedHost parse_host(std::string_view input, bool is_opaque);

}  // namespace velmorant::url
