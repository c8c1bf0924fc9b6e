// Entry point of every in-process test binary: the application object on the offscreen platform
// (unless a display was asked for), then GoogleTest.
#include "platform/application.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // Death tests re-run this binary; "threadsafe" keeps the toolkit's threads out of the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::StartApplication(argc, argv);
    return RUN_ALL_TESTS();
}
