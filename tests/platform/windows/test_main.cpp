/*
 * Runs the tests, after handing a single argument to act_as_child.
 */
#include <gtest/gtest.h>

#include "windows/child_process.hpp"

int main(int argc, char** argv) {
    if (argc == 2) {
        velmorant::testing::act_as_child(argv[1]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
