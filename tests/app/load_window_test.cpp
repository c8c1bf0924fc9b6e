// Building a window from its definition: the created handler before the first show and the focus
// it chooses, containers, visibility, placement, loading again, and the start-window report.
#include "app/event_hold.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using app::EventNumber;
using support::ChatShapedWindow;
using support::HandlerCall;
using support::UnitNative;

TEST(LoadWindow, CreatedIsTheFirstHandlerAndRunsWithEveryControlBuiltWhileTheWindowIsHidden)
{
    struct Seen
    {
        // The defaults are the opposite of what is expected, so a handler that never ran cannot
        // pass; holdCount starts at -1 for the same reason.
        bool ran = false;
        bool windowVisible = true;
        std::int32_t holdCount = -1;
        int controlsShown = 0;
    } seen;
    support::React(support::kWindowUnit, EventNumber::created, [&](const app::EventArguments&) {
        seen.ran = true;
        seen.windowVisible = platform::IsWindowVisible(UnitNative(support::kWindowUnit));
        seen.holdCount = app::EventHoldCount();
        // Counts from 1 to skip the first unit, which the definitions require to be the window.
        // The test expects all seven remaining units to carry their visible style already.
        for (std::size_t unit = 1; unit <= support::kHistoryBoxUnit; ++unit)
            seen.controlsShown += platform::HasVisibleStyle(UnitNative(unit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());

    ASSERT_TRUE(seen.ran);
    EXPECT_FALSE(seen.windowVisible);
    // A hold count of 0 inside the handler means events are not held while created runs.
    EXPECT_EQ(seen.holdCount, 0);
    EXPECT_EQ(seen.controlsShown, 7);
    // The window is shown only after the created handler has returned.
    EXPECT_TRUE(platform::IsWindowVisible(UnitNative(support::kWindowUnit)));
    // Nothing that happened while the window was built reached a handler; events 3 and 4 follow.
    const auto& log = support::HandlerLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], (HandlerCall { support::kWindowUnit, EventNumber::created, {} }));
    EXPECT_EQ(log[1], (HandlerCall { support::kWindowUnit, EventNumber::afterCreated, {} }));
    EXPECT_EQ(log[2], (HandlerCall { support::kWindowUnit, EventNumber::afterCreatedLate, {} }));
}

TEST(LoadWindow, TheFocusTheCreatedHandlerGivesSurvivesTheShow)
{
    // The input box is neither the first of the tab order nor the toolkit's first widget.
    support::React(support::kWindowUnit, EventNumber::created, [](const app::EventArguments&) {
        // Focus set inside created is kept once the window is shown.
        platform::SetFocus(UnitNative(support::kInputBoxUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());
    EXPECT_EQ(platform::GetFocus(), UnitNative(support::kInputBoxUnit));
}

TEST(LoadWindow, AWindowItsCreatedHandlerClosesIsLeftUnbuiltAndIsNeitherShownNorCreatedFurther)
{
    support::React(support::kWindowUnit, EventNumber::created, [](const app::EventArguments&) {
        platform::DestroyWindow(UnitNative(support::kWindowUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());

    // Destroying the window inside created stops the load. Neither later creation event runs, the
    // definition stays loaded but no longer exists, and every control's native id is reset to
    // none.
    EXPECT_TRUE(support::CallsOf(support::kWindowUnit, EventNumber::afterCreated).empty());
    EXPECT_TRUE(support::CallsOf(support::kWindowUnit, EventNumber::afterCreatedLate).empty());
    const app::LoadedWindow* window = app::FindLoadedWindow(support::kTestWindowNumber);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(app::Exists(window->Self()));
    for (const app::ControlEntry& entry : window->controls)
        EXPECT_EQ(entry.native, platform::WindowId::none);
    EXPECT_FALSE(app::AnyWindowExists());
}

TEST(LoadWindow, GroupBoxesInsideGroupBoxesHoldTheirControls)
{
    // The indices the two units appended below take, after the definition's own units.
    constexpr std::size_t kInnerGroupBox = 8;
    constexpr std::size_t kInnerButton = 9;
    auto definition = ChatShapedWindow();
    const std::uint32_t outer = definition.Number(support::kGroupBoxUnit);
    support::AddUnit(definition, app::ControlKind::GroupBox, 0x16010200, 2, 2, 40, 30)
        .unit.container
        = outer;
    support::AddUnit(definition, app::ControlKind::Button, 0x16010201, 3, 4, 20, 10).unit.container
        = 0x16010200;
    support::InitAndLoad(std::move(definition));
    EXPECT_EQ(platform::GetParent(UnitNative(kInnerGroupBox)), UnitNative(support::kGroupBoxUnit));
    EXPECT_EQ(platform::GetParent(UnitNative(kInnerButton)), UnitNative(kInnerGroupBox));
    const platform::Rect button = platform::GetWindowRect(UnitNative(kInnerButton));
    const platform::Rect box = platform::GetWindowRect(UnitNative(kInnerGroupBox));
    // Placement is relative to the containing group box. The button defined at 3, 4 with size 20
    // by 10 spans 3 to 23 across and 4 to 14 down inside the inner box.
    EXPECT_EQ((platform::Rect { button.left - box.left, button.top - box.top,
                  button.right - box.left, button.bottom - box.top }),
        (platform::Rect { 3, 4, 23, 14 }));
    // A click on the doubly nested button still reaches that unit's clicked handler, exactly once.
    support::Click(UnitNative(kInnerButton));
    EXPECT_EQ(support::CallsOf(kInnerButton, EventNumber::clicked).size(), 1u);
}

TEST(LoadWindow, InvisibleAndDisabledUnitsAreBuiltSo)
{
    auto definition = ChatShapedWindow();
    definition.Unit(support::kClearButtonUnit).unit.visible = false;
    definition.Unit(support::kSendButtonUnit).unit.disabled = true;
    support::InitAndLoad(std::move(definition));
    EXPECT_FALSE(platform::HasVisibleStyle(UnitNative(support::kClearButtonUnit)));
    // A disabled unit is still shown, only without input, while other units stay enabled.
    EXPECT_TRUE(platform::IsWindowVisible(UnitNative(support::kSendButtonUnit)));
    EXPECT_FALSE(platform::IsWindowEnabled(UnitNative(support::kSendButtonUnit)));
    EXPECT_TRUE(platform::IsWindowEnabled(UnitNative(support::kInputBoxUnit)));
}

TEST(LoadWindow, AWindowThatIsNotVisibleIsBuiltAndCreatedButNotShown)
{
    auto definition = ChatShapedWindow();
    definition.Unit(support::kWindowUnit).unit.visible = false;
    support::InitAndLoad(std::move(definition));
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::created).size(), 1u);
    EXPECT_TRUE(platform::IsWindow(UnitNative(support::kWindowUnit)));
    EXPECT_FALSE(platform::IsWindowVisible(UnitNative(support::kWindowUnit)));
}

TEST(LoadWindow, PlacementCentresOnlyWhenAskedAndOtherwiseUsesTheDefinedPlace)
{
    std::vector<support::TestWindow> windows;
    windows.push_back(ChatShapedWindow(0x51000001));
    windows.push_back(ChatShapedWindow(0x51000002));
    // Placement 0 turns off centring for the second window, which then sits at its own left and
    // top. 30, 40 plus the outer size 375 by 345 gives 405, 385.
    windows[1].Unit(support::kWindowUnit).Set(app::WindowProperty::placement, 0);
    windows[1].Unit(support::kWindowUnit).unit.left = 30;
    windows[1].Unit(support::kWindowUnit).unit.top = 40;
    app::InitFrame(support::Freeze(std::move(windows)));
    app::LoadWindow(0x51000001);
    app::LoadWindow(0x51000002);
    const platform::Size screen = platform::ScreenSize();
    const platform::Rect centred
        = platform::GetWindowRect(UnitNative(support::kWindowUnit, 0x51000001));
    // The first window keeps centring: (screen width - 375) / 2 across, (screen height - 345) / 2
    // down.
    EXPECT_EQ(centred.left, (screen.width - 375) / 2);
    EXPECT_EQ(centred.top, (screen.height - 345) / 2);
    EXPECT_EQ(platform::GetWindowRect(UnitNative(support::kWindowUnit, 0x51000002)),
        (platform::Rect { 30, 40, 405, 385 }));
}

TEST(LoadWindow, LoadingAWindowThatExistsRestoresItWithoutBuildingItAgain)
{
    support::InitAndLoad(ChatShapedWindow());
    const platform::WindowId self = UnitNative(support::kWindowUnit);
    const platform::WindowId input = UnitNative(support::kInputBoxUnit);
    // Minimised first, so that the restore can be seen.
    platform::ShowWindow(self, platform::ShowMode::minimized);
    ASSERT_TRUE(platform::IsMinimized(self));
    // Loading again restores the same native window and controls. The created count staying at 1
    // shows nothing was rebuilt.
    app::LoadWindow(support::kTestWindowNumber);
    EXPECT_FALSE(platform::IsMinimized(self));
    EXPECT_EQ(UnitNative(support::kWindowUnit), self);
    EXPECT_EQ(UnitNative(support::kInputBoxUnit), input);
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::created).size(), 1u);
}

TEST(LoadWindow, AWindowClosedEarlierIsBuiltAfreshFromItsDefinition)
{
    support::InitAndLoad(ChatShapedWindow());
    const platform::WindowId firstInput = UnitNative(support::kInputBoxUnit);
    // Closing destroys the native controls and clears their stored ids, so the next load has to
    // build them.
    platform::RequestClose(UnitNative(support::kWindowUnit));
    ASSERT_FALSE(platform::IsWindow(firstInput));
    EXPECT_EQ(UnitNative(support::kInputBoxUnit), platform::WindowId::none);

    // The new load runs created a second time and shows every unit. It also gives the input box a
    // new native id and assigns the history box command number 100 again.
    app::LoadWindow(support::kTestWindowNumber);
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::created).size(), 2u);
    for (std::size_t unit = 0; unit <= support::kHistoryBoxUnit; ++unit) {
        SCOPED_TRACE(unit);
        EXPECT_TRUE(platform::IsWindowVisible(UnitNative(unit)));
    }
    EXPECT_NE(UnitNative(support::kInputBoxUnit), firstInput);
    EXPECT_EQ(platform::GetCommandNumber(UnitNative(support::kHistoryBoxUnit)), 100);
}

// A number that is not among the loaded definitions ends the process with the start-window report,
// not the unreadable-definition one.
TEST(LoadWindowDeathTest, AWindowNumberThatIsNotLoadedEndsWithTheStartWindowReport)
{
    app::InitFrame(support::Freeze(ChatShapedWindow()));
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            app::LoadWindow(0x51000002);
        },
        testing::ExitedWithCode(support::kFatalReportExitCode),
        "text=运行时出错!~~错误信息：载入启动窗口失败~\n");
}

} // namespace
