#pragma once

#include <optional>
#include <string_view>

namespace velmorant {

// The maker's two servers as this executable was built for them; a host may
// carry a port. Each executable is built with its own values.
std::string_view app_host();
std::string_view backend_host();

// Test builds only: the PEM file of the loopback test server's self-signed
// certificate, trusted for the two hosts above and nowhere else. A
// production build has none.
std::optional<std::string_view> test_certificate_file();

}  // namespace velmorant
