// The fatal error report: the end of the process once it is closed (its text byte for byte is
// fatal_report_text_test.cpp).
#include "app/end_processing.h"
#include "app/fatal_error.h"
#include "app/frame.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/input.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// An end routine that would end the process with its own code, so that running it shows.
void EndWithSeven()
{
    std::_Exit(7);
}

TEST(FatalReportDeathTest, ClosingTheReportEndsTheProcessWith255AndSkipsTheEndRoutines)
{
    EXPECT_EXIT(
        {
            app::RegisterEndRoutine(&EndWithSeven);
            support::AcceptFatalReportWhenShown();
            app::ReportFatalError(Gbk("出错了"), 12);
        },
        testing::ExitedWithCode(support::kFatalReportExitCode),
        "fatal report \\[错误\\] stop not-modal hold=1 "
        "text=运行时出错!~~错误代码：12~~错误信息：出错了~\n");
}

TEST(FatalReportDeathTest, AReportWithoutMessageOrCodeShowsTheHeadingAlone)
{
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            app::ReportFatalError("");
        },
        testing::ExitedWithCode(support::kFatalReportExitCode), "text=运行时出错!~~\n");
}

} // namespace
