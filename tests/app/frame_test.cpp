// The frame's start and end: reading the definitions, the current directory, the end routines,
// the end of the process after a normal close.
#include "app/end_processing.h"
#include "app/event_hold.h"
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/loaded_windows.h"
#include "app/testing.h"
#include "chat/window_definition.h"
#include "platform/focus.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using support::ChatShapedWindow;
using support::TestWindow;

// Virtual-key value of Esc, posted to the input box below to end the event loop of the start
// routine.
constexpr std::int32_t kEscapeKey = 0x1B;

TEST(InitFrame, ReadsWellFormedDefinitions)
{
    // The chat definitions hold one window with eight controls. InitFrame only reads them into
    // LoadedWindows, so no native window exists afterwards.
    app::InitFrame(chat::ChatWindowDefinitions());
    ASSERT_EQ(app::LoadedWindows().size(), 1u);
    const app::LoadedWindow& window = app::LoadedWindows().front();
    EXPECT_EQ(window.windowNumber, 0x52010001u);
    EXPECT_EQ(window.controls.size(), 8u);
    EXPECT_FALSE(app::AnyWindowExists()); // read, not built
}

// Each row spoils one copy of the chat-shaped window in a single way, and InitFrame must refuse
// every one with the same report and exit code. A definition it accepted would reach the fprintf
// and exit 0, failing both the code and the text match.
TEST(InitFrameDeathTest, AMalformedDefinitionEndsWithTheUnreadableDefinitionReport)
{
    struct Row
    {
        const char* name;
        std::function<void(std::vector<TestWindow>&)> spoil;
    };
    const auto first
        = [](std::vector<TestWindow>& windows) -> TestWindow& { return windows.front(); };
    const Row rows[] = {
        { "an edit box lacks its last setting",
            [&](auto& w) { first(w).Unit(support::kInputBoxUnit).settings.pop_back(); } },
        { "a button has a setting too many",
            [&](auto& w) {
                first(w)
                    .Unit(support::kSendButtonUnit)
                    .settings.push_back({ 14, app::SettingValue::None() });
            } },
        { "the window's settings are out of order",
            [&](auto& w) {
                auto& settings = first(w).Unit(support::kWindowUnit).settings;
                // Swapping the indices of the first two settings leaves their values in place but
                // puts the index sequence out of order.
                std::swap(settings[0].index, settings[1].index);
            } },
        { "the first unit is not the window",
            [&](auto& w) { std::swap(first(w).units[0], first(w).units[1]); } },
        { "a second window unit",
            [&](auto& w) { first(w).units.push_back(first(w).units.front()); } },
        { "no units at all", [&](auto& w) { first(w).units.clear(); } },
        { "a container that is a button",
            [&](auto& w) {
                first(w).Unit(support::kLabelUnit).unit.container
                    = first(w).Number(support::kSendButtonUnit);
            } },
        { "a container that does not exist",
            [&](auto& w) {
                first(w).Unit(support::kShakeButtonUnit).unit.container = 0x16019999;
            } },
        { "group boxes holding each other",
            [&](auto& w) {
                // The two new group boxes name each other as containers, a cycle with no way up to
                // the window.
                support::AddUnit(first(w), app::ControlKind::GroupBox, 0x16010200, 0, 0, 50, 50)
                    .unit.container
                    = 0x16010201;
                support::AddUnit(first(w), app::ControlKind::GroupBox, 0x16010201, 0, 0, 50, 50)
                    .unit.container
                    = 0x16010200;
            } },
        { "the window inside a group box",
            [&](auto& w) {
                first(w).Unit(support::kWindowUnit).unit.container
                    = first(w).Number(support::kGroupBoxUnit);
            } },
        { "two units with one number",
            [&](auto& w) {
                first(w).Unit(support::kHistoryBoxUnit).unit.controlNumber
                    = first(w).Number(support::kInputBoxUnit);
            } },
        { "a control number 0",
            [&](auto& w) { first(w).Unit(support::kClearButtonUnit).unit.controlNumber = 0; } },
        { "an unknown kind",
            [&](auto& w) {
                first(w).Unit(support::kLabelUnit).unit.kind = static_cast<app::ControlKind>(9);
            } },
        { "a negative width",
            [&](auto& w) { first(w).Unit(support::kInputBoxUnit).unit.width = -1; } },
        { "window number 0", [&](auto& w) { first(w).windowNumber = 0; } },
        { "two windows with one number", [&](auto& w) { w.push_back(ChatShapedWindow()); } },
        { "no window at all", [&](auto& w) { w.clear(); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh vector for each row, because spoil changes it and the death-test statement moves
        // it away.
        std::vector<TestWindow> windows;
        windows.push_back(ChatShapedWindow());
        row.spoil(windows);
        EXPECT_EXIT(
            {
                support::AcceptFatalReportWhenShown();
                app::InitFrame(support::Freeze(std::move(windows)));
                std::fprintf(stderr, "read without complaint\n");
                std::exit(0);
            },
            testing::ExitedWithCode(support::kFatalReportExitCode),
            "text=运行时出错!~~错误信息：载入窗口模板数据段出错!~\n");
    }
}

TEST(InitFrame, TwoWindowsWithDifferentNumbersAreBothRead)
{
    std::vector<TestWindow> windows;
    windows.push_back(ChatShapedWindow(0x51000001));
    windows.push_back(ChatShapedWindow(0x51000002));
    // Two windows that differ only in number are both accepted, and a number never defined finds
    // nothing.
    app::InitFrame(support::Freeze(std::move(windows)));
    EXPECT_NE(app::FindLoadedWindow(0x51000001), nullptr);
    EXPECT_NE(app::FindLoadedWindow(0x51000002), nullptr);
    EXPECT_EQ(app::FindLoadedWindow(0x51000003), nullptr);
}

// The end routines append their letters here. Outside death-test children only the EndProcessing
// test appends to it, which is why that test can expect exactly "A".
std::string g_endRoutinesRun;
void EndRoutineA()
{
    g_endRoutinesRun += 'A';
}
void EndRoutineB()
{
    g_endRoutinesRun += 'B';
}
void EndRoutineC()
{
    g_endRoutinesRun += 'C';
}
// Reports what ran before it.
void ReportEndRoutines()
{
    std::fprintf(stderr, "end routines ran: %s\n", g_endRoutinesRun.c_str());
}

// B, A, B, C, A are registered, yet the report shows "BAC". A routine registered again runs only
// once, at the place of its first registration. ReportEndRoutines, registered last, runs after the
// others and before the exit with code 3.
TEST(EndProgramDeathTest, RunsEachEndRoutineOnceInRegistrationOrderThenExitsWithTheCode)
{
    EXPECT_EXIT(
        {
            app::RegisterEndRoutine(&EndRoutineB);
            app::RegisterEndRoutine(&EndRoutineA);
            app::RegisterEndRoutine(&EndRoutineB);
            app::RegisterEndRoutine(&EndRoutineC);
            app::RegisterEndRoutine(&EndRoutineA);
            app::RegisterEndRoutine(&ReportEndRoutines);
            app::EndProgram(3);
        },
        testing::ExitedWithCode(3), "end routines ran: BAC\n");
}

// DropEndRoutines discards A, but routines registered after it still run, so the report shows only
// C.
TEST(EndProgramDeathTest, DroppedEndRoutinesDoNotRun)
{
    EXPECT_EXIT(
        {
            app::RegisterEndRoutine(&EndRoutineA);
            app::DropEndRoutines();
            app::RegisterEndRoutine(&EndRoutineC);
            app::RegisterEndRoutine(&ReportEndRoutines);
            app::EndProgram(0);
        },
        testing::ExitedWithCode(0), "end routines ran: C\n");
}

TEST(EndProcessing, HoldsEventsForGoodAndForgetsTheRoutines)
{
    app::RegisterEndRoutine(&EndRoutineA);
    // RunEndProcessing runs the routines and leaves the event hold count above zero. The second
    // call adds nothing, so the list is emptied once it has run.
    app::RunEndProcessing();
    EXPECT_EQ(g_endRoutinesRun, "A");
    EXPECT_GT(app::EventHoldCount(), 0);
    app::RunEndProcessing();
    EXPECT_EQ(g_endRoutinesRun, "A");
}

// A start routine like the program's own: the window, an end routine, and the loop, which Esc
// ends. Its result is not the exit code.
std::int32_t StartAndCloseWithEsc()
{
    // The created handler puts the focus on the input box, the widget the Esc key below is posted
    // to.
    support::React(support::kWindowUnit, app::EventNumber::created, [](const app::EventArguments&) {
        platform::SetFocus(support::UnitNative(support::kInputBoxUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());
    // Registered after the window is built, so it runs when the process ends and prints whatever
    // the string holds by then.
    app::RegisterEndRoutine(&ReportEndRoutines);
    support::PostKey(support::UnitNative(support::kInputBoxUnit), kEscapeKey);
    app::RunEventLoop();
    // Set only after RunEventLoop returns. Seeing "after the loop" in the output therefore proves
    // the end routines ran after the start routine finished, not when the window closed.
    g_endRoutinesRun = "after the loop";
    // Returns 7, yet the test expects exit code 0: RunProcess does not pass this value on as the
    // exit code.
    return 7;
}

TEST(RunProcessDeathTest, ClosingTheWindowEndsTheProcessWithCode0AfterTheEndRoutines)
{
    // argc 1 and an argv ending in a null pointer, shaped like main's arguments, with static
    // storage so they outlive the call.
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = { name, nullptr };
    EXPECT_EXIT(app::RunProcess(argc, argv, &StartAndCloseWithEsc), testing::ExitedWithCode(0),
        "end routines ran: after the loop\n");
}

} // namespace
