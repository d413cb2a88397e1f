/*
 * Checks is_local_origin against tables of addresses for two shapes of LocalOrigin: one that
 * allows http and https on a named host, and one that allows a single scheme on localhost. Each
 * address is first parsed with url::parse_url, and an address that fails to parse counts as not
 * local, so unparsable and foreign addresses both sit under false.
 */
#include "permissions/page_origin.hpp"
#include "url/parser.hpp"

#include <gtest/gtest.h>

#include <array>

#include "shell/local_origin.hpp"

namespace velmorant::permissions {
namespace {

using shell::LocalOrigin;

// True only when the address parses and the parsed result matches; the && short-circuits, so
// *parsed is never read after a failed parse.
bool local(const char* address, const LocalOrigin& origin) {
    const url::ParsedUrl parsed = url::parse_url(address);
    return parsed && is_local_origin(*parsed, origin);
}

struct OriginCase {
    const char* address;
    bool local;
};

TEST(PageOrigin, WindowsFormIsEitherSchemeOnTheShellsHost) {
    static constexpr std::array<std::string_view, 2> SCHEMES = {"http", "https"};
    // The rows show the host compared without regard to case and with any port accepted, while a
    // trailing dot, a subdomain, a longer suffix, another scheme or a bare IP address is rejected.
    const LocalOrigin windows{SCHEMES, "velmorant.localhost"};
    const OriginCase cases[] = {
        {"http://velmorant.localhost/", true},
        {"https://velmorant.localhost/index.html", true},
        {"http://velmorant.localhost:8080/", true},
        {"http://VELMORANT.localhost", true},
        {"http://velmorant.localhost./", false},
        {"http://shop.velmorant.localhost/", false},
        {"http://velmorant.localhost.evil.example/", false},
        {"ws://velmorant.localhost/", false},
        {"http://127.0.0.1/", false},
        {"velmorant://localhost", false},
    };
    for (const OriginCase& c : cases) {
        // The address is streamed on failure so the failing row is named.
        EXPECT_EQ(local(c.address, windows), c.local) << c.address;
    }
}

TEST(PageOrigin, LinuxFormIsTheShellsOwnScheme) {
    static constexpr std::array SCHEMES = {std::string_view("velmorant")};
    const LocalOrigin linux_origin{SCHEMES, "localhost"};
    // Here the host must be exactly localhost after a double slash; velmorant:localhost has no
    // authority and [::1] spells loopback another way, so both are rejected, as are the http and
    // https forms of the other origin.
    const OriginCase cases[] = {
        {"velmorant://localhost", true},
        {"velmorant://localhost/index.html", true},
        {"velmorant://localhost:1234/x", true},
        {"velmorant://localhost.evil.example", false},
        {"velmorant://evil.example", false},
        {"velmorant:localhost", false},
        {"velmorant://[::1]", false},
        {"http://localhost/", false},
        {"https://velmorant.localhost/", false},
    };
    for (const OriginCase& c : cases) {
        EXPECT_EQ(local(c.address, linux_origin), c.local) << c.address;
    }
}

}  // namespace
}  // namespace velmorant::permissions
