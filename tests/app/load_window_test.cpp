// Building a window from its definition: the controls, their numbers, containers, places and
// stacking, the created handler before the first show, and the focus it chooses.
#include "app/event_hold.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/qt/qt_backend.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/qt_input.h"
#include "tests/support/test_definitions.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

namespace {

using app::EventNumber;
using support::ChatShapedWindow;
using support::HandlerCall;
using support::UnitNative;
using support::UnitWidget;

std::vector<QWidget*> ControlsBottomToTop(QWidget* container)
{
    // A widget's children are kept in stacking order, the topmost last.
    std::vector<QWidget*> controls;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && platform::qt::HandleOf(widget) != platform::NativeHandle::none)
            controls.push_back(widget);
    }
    return controls;
}

QWidget* ChatWidget(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? support::WidgetOf(entry->native) : nullptr;
}

class ChatWindowBuilt : public testing::Test
{
protected:
    void SetUp() override
    {
        app::InitFrame(chat::ChatWindowDefinitions());
        app::LoadWindow(chat::kChatWindowNumber);
        window = ChatWidget(chat::kChatWindow);
        ASSERT_NE(window, nullptr);
    }

    QWidget* window = nullptr;
};

TEST_F(ChatWindowBuilt, ControlsGetCommandNumbersInReverseDefinitionOrderAndSitInTheirContainers)
{
    struct Row
    {
        const char* name;
        app::ControlRef control;
        std::int32_t commandNumber;
        app::ControlRef container;
        QRect place;
    };
    const Row rows[] = {
        { "history box", chat::编辑框1, 100, chat::kChatWindow, QRect(8, 8, 352, 216) },
        { "group box", chat::分组框1, 110, chat::kChatWindow, QRect(10, 222, 352, 34) },
        { "shake button", chat::按钮1, 120, chat::分组框1, QRect(211, 6, 48, 28) },
        { "input box", chat::编辑框2, 130, chat::kChatWindow, QRect(8, 264, 352, 48) },
        { "send button", chat::按钮2, 140, chat::kChatWindow, QRect(288, 227, 48, 28) },
        { "clear button", chat::按钮3, 150, chat::kChatWindow, QRect(11, 228, 88, 28) },
        { "hint label", chat::标签1, 160, chat::分组框1, QRect(97, 9, 109, 24) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const app::ControlEntry* entry = app::FindControl(row.control);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(app::Exists(*entry));
        EXPECT_EQ(platform::GetCommandNumber(entry->native), row.commandNumber);
        EXPECT_EQ(platform::GetParent(entry->native), app::FindControl(row.container)->native);
        QWidget* widget = support::WidgetOf(entry->native);
        EXPECT_EQ(widget->geometry(), row.place);
        EXPECT_TRUE(widget->isVisible());
    }
    // Nothing else was built into the window.
    int registered = 0;
    for (const QWidget* child : window->findChildren<QWidget*>())
        registered += platform::qt::HandleOf(child) != platform::NativeHandle::none;
    EXPECT_EQ(registered, 7);
    EXPECT_EQ(platform::GetParent(app::FindControl(chat::kChatWindow)->native),
        platform::NativeHandle::none);
}

TEST_F(ChatWindowBuilt, EarlierControlsInDefinitionOrderLieOnTopOfLaterOnes)
{
    const std::vector<QWidget*> windowChildren { ChatWidget(chat::编辑框1),
        ChatWidget(chat::分组框1), ChatWidget(chat::编辑框2), ChatWidget(chat::按钮2),
        ChatWidget(chat::按钮3) };
    EXPECT_EQ(ControlsBottomToTop(window), windowChildren);
    const std::vector<QWidget*> groupChildren { ChatWidget(chat::按钮1), ChatWidget(chat::标签1) };
    EXPECT_EQ(ControlsBottomToTop(ChatWidget(chat::分组框1)), groupChildren);
    // Where controls overlap, the upper one is what a click finds.
    EXPECT_EQ(window->childAt(20, 240), ChatWidget(chat::按钮3));
    EXPECT_EQ(window->childAt(300, 240), ChatWidget(chat::按钮2));
    EXPECT_EQ(window->childAt(200, 223), ChatWidget(chat::分组框1));
    EXPECT_EQ(window->childAt(150, 240), ChatWidget(chat::标签1));
}

TEST_F(ChatWindowBuilt, TheWindowIsCentredOnTheWholeScreenWithItsFixedOuterSizeAndFrame)
{
    const platform::Size screen = platform::ScreenSize();
    ASSERT_GT(screen.width, 0);
    const int left = (screen.width - 375) / 2;
    const int top = (screen.height - 345) / 2;
    const platform::NativeHandle self = app::FindControl(chat::kChatWindow)->native;
    EXPECT_EQ(platform::GetWindowRect(self), (platform::Rect { left, top, left + 375, top + 345 }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(left, top));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
    EXPECT_EQ(platform::GetWindowStyle(self), (platform::WindowStyle { true, true, true, false }));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(LoadWindowDeathTest, OnAScreenNarrowerThanTheWindowTheCentringTruncatesTowardZero)
{
    // The process under test starts its own application object on a 320 x 240 screen.
    const std::string configuration = testing::TempDir() + "narrow_screen.json";
    std::ofstream(configuration) << R"({ "screens": [ { "name": "narrow", "x": 0, "y": 0,
        "width": 320, "height": 240, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    const char* previous = std::getenv("QT_QPA_PLATFORM");
    const std::string restore = previous ? previous : "offscreen";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configuration).c_str(), 1);
    EXPECT_EXIT(
        {
            app::InitFrame(chat::ChatWindowDefinitions());
            app::LoadWindow(chat::kChatWindowNumber);
            const platform::Size screen = platform::ScreenSize();
            const platform::Rect outer
                = platform::GetWindowRect(app::FindControl(chat::kChatWindow)->native);
            const QRect frame = ChatWidget(chat::kChatWindow)->frameGeometry();
            std::fprintf(stderr, "screen %dx%d outer %d,%d %dx%d frame %d,%d\n", screen.width,
                screen.height, outer.left, outer.top, outer.Width(), outer.Height(), frame.x(),
                frame.y());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "screen 320x240 outer -27,-52 375x345 frame -27,-52\n");
    setenv("QT_QPA_PLATFORM", restore.c_str(), 1);
}

TEST(LoadWindow, CreatedIsTheFirstHandlerAndRunsWithEveryControlBuiltWhileTheWindowIsHidden)
{
    struct Seen
    {
        bool ran = false;
        bool windowVisible = true;
        std::int32_t holdCount = -1;
        int controlsShown = 0;
    } seen;
    support::React(support::kWindowUnit, EventNumber::created, [&](const app::EventArguments&) {
        seen.ran = true;
        seen.windowVisible = platform::IsWindowVisible(UnitNative(support::kWindowUnit));
        seen.holdCount = app::EventHoldCount();
        for (std::size_t unit = 1; unit <= support::kHistoryBoxUnit; ++unit)
            seen.controlsShown += platform::HasVisibleStyle(UnitNative(unit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());

    ASSERT_TRUE(seen.ran);
    EXPECT_FALSE(seen.windowVisible);
    EXPECT_EQ(seen.holdCount, 0);
    EXPECT_EQ(seen.controlsShown, 7);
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
        platform::SetFocus(UnitNative(support::kInputBoxUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());
    ASSERT_TRUE(support::WaitUntilActive(UnitWidget(support::kWindowUnit)));
    EXPECT_EQ(support::FocusedWidget(), UnitWidget(support::kInputBoxUnit));
    EXPECT_EQ(platform::GetFocus(), UnitNative(support::kInputBoxUnit));
}

TEST(LoadWindow, AWindowItsCreatedHandlerClosesIsLeftUnbuiltAndIsNeitherShownNorCreatedFurther)
{
    support::React(support::kWindowUnit, EventNumber::created, [](const app::EventArguments&) {
        platform::DestroyWindow(UnitNative(support::kWindowUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());

    EXPECT_TRUE(support::CallsOf(support::kWindowUnit, EventNumber::afterCreated).empty());
    EXPECT_TRUE(support::CallsOf(support::kWindowUnit, EventNumber::afterCreatedLate).empty());
    const app::LoadedWindow* window = app::FindLoadedWindow(support::kTestWindowNumber);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(app::Exists(window->Self()));
    for (const app::ControlEntry& entry : window->controls)
        EXPECT_EQ(entry.native, platform::NativeHandle::none);
    EXPECT_FALSE(app::AnyWindowExists());
}

TEST(LoadWindow, GroupBoxesInsideGroupBoxesHoldTheirControls)
{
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
    EXPECT_EQ(UnitWidget(kInnerButton)->geometry(), QRect(3, 4, 20, 10));
    QTest::mouseClick(UnitWidget(kInnerButton), Qt::LeftButton);
    EXPECT_EQ(support::CallsOf(kInnerButton, EventNumber::clicked).size(), 1u);
}

TEST(LoadWindow, InvisibleAndDisabledUnitsAreBuiltSo)
{
    auto definition = ChatShapedWindow();
    definition.Unit(support::kClearButtonUnit).unit.visible = false;
    definition.Unit(support::kSendButtonUnit).unit.disabled = true;
    support::InitAndLoad(std::move(definition));
    EXPECT_FALSE(platform::HasVisibleStyle(UnitNative(support::kClearButtonUnit)));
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
    windows[1].Unit(support::kWindowUnit).Set(app::WindowProperty::placement, 0);
    windows[1].Unit(support::kWindowUnit).unit.left = 30;
    windows[1].Unit(support::kWindowUnit).unit.top = 40;
    app::InitFrame(support::Freeze(std::move(windows)));
    app::LoadWindow(0x51000001);
    app::LoadWindow(0x51000002);
    const platform::Size screen = platform::ScreenSize();
    const platform::Rect centred
        = platform::GetWindowRect(UnitNative(support::kWindowUnit, 0x51000001));
    EXPECT_EQ(centred.left, (screen.width - 375) / 2);
    EXPECT_EQ(centred.top, (screen.height - 345) / 2);
    EXPECT_EQ(platform::GetWindowRect(UnitNative(support::kWindowUnit, 0x51000002)),
        (platform::Rect { 30, 40, 405, 385 }));
}

TEST(LoadWindow, LoadingAWindowThatExistsRestoresItWithoutBuildingItAgain)
{
    support::InitAndLoad(ChatShapedWindow());
    const platform::NativeHandle self = UnitNative(support::kWindowUnit);
    const platform::NativeHandle input = UnitNative(support::kInputBoxUnit);
    platform::ShowWindow(self, platform::ShowMode::minimized);
    ASSERT_TRUE(platform::IsMinimized(self));
    app::LoadWindow(support::kTestWindowNumber);
    EXPECT_FALSE(platform::IsMinimized(self));
    EXPECT_EQ(UnitNative(support::kWindowUnit), self);
    EXPECT_EQ(UnitNative(support::kInputBoxUnit), input);
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::created).size(), 1u);
}

TEST(LoadWindow, AWindowClosedEarlierIsBuiltAfreshFromItsDefinition)
{
    support::InitAndLoad(ChatShapedWindow());
    const platform::NativeHandle firstInput = UnitNative(support::kInputBoxUnit);
    platform::RequestClose(UnitNative(support::kWindowUnit));
    ASSERT_FALSE(platform::IsWindow(firstInput));
    EXPECT_EQ(UnitNative(support::kInputBoxUnit), platform::NativeHandle::none);

    app::LoadWindow(support::kTestWindowNumber);
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::created).size(), 2u);
    for (std::size_t unit = 0; unit <= support::kHistoryBoxUnit; ++unit) {
        SCOPED_TRACE(unit);
        EXPECT_TRUE(platform::IsWindowVisible(UnitNative(unit)));
    }
    EXPECT_NE(UnitNative(support::kInputBoxUnit), firstInput);
    EXPECT_EQ(platform::GetCommandNumber(UnitNative(support::kHistoryBoxUnit)), 100);
}

TEST(LoadWindowDeathTest, AWindowNumberThatIsNotLoadedEndsWithTheStartWindowReport)
{
    app::InitFrame(support::Freeze(ChatShapedWindow()));
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            app::LoadWindow(0x51000002);
        },
        testing::ExitedWithCode(255), "text=运行时出错!~~错误信息：载入启动窗口失败~\n");
}

} // namespace
