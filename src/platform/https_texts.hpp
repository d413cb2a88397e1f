#pragma once

#include <string>
#include <vector>

namespace velmorant::platform {

// The failure of a request whose final response has a status of 400 or
// more: "{final url}: status code {status}", then
// " (redirected from {first url})" when a redirect was followed.
std::string status_failure_text(const std::string& final_url, int status,
                                const std::string& first_url, unsigned redirects);

// The failure of a request redirected to an address that is not https.
std::string refused_redirect_text(const std::string& from, const std::string& to);

// The failure of a request redirected to a Location that is no address.
std::string invalid_redirect_text(const std::string& from, const std::string& location);

// The failure of a request whose redirect names different addresses in its
// Location headers, `locations` being each value once, in order.
std::string differing_locations_text(const std::string& from,
                                     const std::vector<std::string>& locations);

// The failure of a request redirected once more after `followed` redirects.
std::string too_many_redirects_text(const std::string& from, unsigned followed);

}  // namespace velmorant::platform
