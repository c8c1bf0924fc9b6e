// Entry point of the test binaries on the in-memory backend. The Windows build runs every test of
// a binary in one process, so each test starts from a clean backend and frame.
#include "tests/support/input.h"

#include <gtest/gtest.h>

namespace {

class CleanStart : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { support::ResetEverything(); }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
    return RUN_ALL_TESTS();
}
