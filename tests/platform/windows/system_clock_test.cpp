/*
 * Compares unix_seconds_now with std::time read just before it.
 */
#include "platform/system_clock.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace velmorant::platform {
namespace {

TEST(SystemClock, GivesTheSecondsOfTheUnixEpoch) {
    const auto before = static_cast<std::uint64_t>(std::time(nullptr));
    const std::uint64_t now = unix_seconds_now();
    // The result may trail std::time by one second and lead it by two.
    EXPECT_GE(now + 1, before);
    EXPECT_LE(now, before + 2);
}

}  // namespace
}  // namespace velmorant::platform
