/*
 * Runs fatal_stop in a death test and expects a message naming the thread, this file with line and
 * column, then the given text.
 */
#include "platform/fatal_stop.hpp"

#include <gtest/gtest.h>

namespace velmorant::platform {
namespace {

using FatalStopDeathTest = ::testing::Test;

TEST(FatalStopDeathTest, NamesThreadAndPosition) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fatal_stop("broken invariant"),
                 "thread 'main' stopped at .*fatal_stop_test.cpp:[0-9]+:[0-9]+:\n"
                 "broken invariant");
}

}  // namespace
}  // namespace velmorant::platform
