// The frame's start on a real backend: relative paths are from the program's own directory.
#include "app/frame.h"
#include "tests/support/test_definitions.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using support::ChatShapedWindow;

TEST(InitFrame, MakesTheProgramFilesDirectoryTheCurrentDirectory)
{
    ASSERT_EQ(chdir("/"), 0) << errno;
    ASSERT_FALSE(std::filesystem::exists(program_invocation_short_name));
    app::InitFrame(support::Freeze(ChatShapedWindow()));
    // The test binary itself lies in the program file's directory.
    EXPECT_TRUE(std::filesystem::is_regular_file(program_invocation_short_name))
        << std::filesystem::current_path();
    EXPECT_NE(std::filesystem::current_path(), "/");
}

} // namespace
