/*
 * Checks is_allowed_download_host, which accepts a host only when it is byte-for-byte one of the
 * two hosts in UpdateServers. Every case differs from a built host in a single way: case, a
 * trailing dot, spaces, user information, a port or a length.
 */
#include "updater/manifest_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmorant::updater {
namespace {

TEST(AllowedDownloadHosts, OnlyTheTwoHostsExactlyAsBuilt) {
    // The first host carries its port and the second does not, so "till.test" alone and
    // "till.test:443" are both refused.
    const UpdateServers allowed{"till.test:8443", "backend.test", {}, {}};
    struct Case {
        std::string_view host;
        bool allowed;
    };
    // The 13-byte view keeps the trailing NUL, so a comparison that stopped at NUL would wrongly
    // accept it.
    const Case cases[] = {
        {"backend.test", true},
        {"till.test:8443", true},
        {"till.test", false},
        {"till.test:443", false},
        {"Backend.test", false},
        {"BACKEND.TEST", false},
        {"backend.test.", false},
        {" backend.test", false},
        {"backend.test ", false},
        {"user@backend.test", false},
        {"backend.tes", false},
        {"backend.testx", false},
        {"", false},
        {std::string_view("backend.test\0", 13), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host));
        EXPECT_EQ(is_allowed_download_host(c.host, allowed), c.allowed);
    }
}

}  // namespace
}  // namespace velmorant::updater
