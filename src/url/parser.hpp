#pragma once

#include <string_view>

#include "url/url.hpp"

namespace velmorant::url {

// Parses an absolute address without a base URL, as the Standard does.
ParsedUrl parse_url(std::string_view input);
// Parses an address relative to `base`, as the Standard does.
ParsedUrl parse_url(std::string_view input, const Url& base);

}  // namespace velmorant::url
