// The chat window built on the Qt backend: the widgets' numbers, containers, places and stacking,
// the outer frame and the centring on the toolkit's screen.
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/controls.h"
#include "platform/qt/qt_backend.h"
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

// Keeps only children with a handle registered in the Qt backend, so the result lists the built
// controls from bottom to top.
std::vector<QWidget*> ControlsBottomToTop(QWidget* container)
{
    // A widget's children are kept in stacking order, the topmost last.
    std::vector<QWidget*> controls;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && platform::qt::HandleOf(widget) != platform::WindowId::none)
            controls.push_back(widget);
    }
    return controls;
}

QWidget* ChatWidget(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    // Null when the reference has no control entry; otherwise the widget behind its native id.
    return entry ? support::WidgetOf(entry->native) : nullptr;
}

class ChatWindowBuilt : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with the chat definitions read and the chat window loaded. The ASSERT
        // ends SetUp early if the window's widget is missing.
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
    // Command numbers rise by 10 from 100 along the rows. The shake button and hint label sit in
    // the group box, so their places are relative to it; for example, the shake button is at 211,
    // 6 inside a box placed at 10, 222.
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
    // findChildren searches every level below the window but not the window itself, so the group
    // box's two children count too. A count of 7 means the window holds no other built control.
    for (const QWidget* child : window->findChildren<QWidget*>())
        registered += platform::qt::HandleOf(child) != platform::WindowId::none;
    EXPECT_EQ(registered, 7);
    // The window is top-level: its native parent is none.
    EXPECT_EQ(
        platform::GetParent(app::FindControl(chat::kChatWindow)->native), platform::WindowId::none);
}

TEST_F(ChatWindowBuilt, EarlierControlsInDefinitionOrderLieOnTopOfLaterOnes)
{
    const std::vector<QWidget*> windowChildren { ChatWidget(chat::编辑框1),
        ChatWidget(chat::分组框1), ChatWidget(chat::编辑框2), ChatWidget(chat::按钮2),
        ChatWidget(chat::按钮3) };
    // Listed bottom to top, so the last entry is the topmost child of the window.
    EXPECT_EQ(ControlsBottomToTop(window), windowChildren);
    const std::vector<QWidget*> groupChildren { ChatWidget(chat::按钮1), ChatWidget(chat::标签1) };
    EXPECT_EQ(ControlsBottomToTop(ChatWidget(chat::分组框1)), groupChildren);
    // Where controls overlap, the upper one is what a click finds.
    EXPECT_EQ(window->childAt(20, 240), ChatWidget(chat::按钮3));
    EXPECT_EQ(window->childAt(300, 240), ChatWidget(chat::按钮2));
    // At 200, 223 the history box (y 8 to 223) and the group box overlap. The group box lies above
    // it and is found.
    EXPECT_EQ(window->childAt(200, 223), ChatWidget(chat::分组框1));
    // At 150, 240 the hint label is found. Its place 97, 9 inside the group box becomes 107, 231
    // in window terms, so with size 109 by 24 it covers x 107 to 215 and y 231 to 254.
    EXPECT_EQ(window->childAt(150, 240), ChatWidget(chat::标签1));
}

TEST_F(ChatWindowBuilt, TheWindowIsCentredOnTheWholeScreenWithItsFixedOuterSizeAndFrame)
{
    const platform::Size screen = platform::ScreenSize();
    ASSERT_GT(screen.width, 0);
    const int left = (screen.width - 375) / 2;
    const int top = (screen.height - 345) / 2;
    const platform::WindowId self = app::FindControl(chat::kChatWindow)->native;
    // Centred on the whole screen with the fixed outer size 375 by 345. The frame's top-left, not
    // the client area's, lands on that point.
    EXPECT_EQ(platform::GetWindowRect(self), (platform::Rect { left, top, left + 375, top + 345 }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(left, top));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
    EXPECT_EQ(platform::GetWindowStyle(self), (platform::WindowStyle { true, true, true, false }));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(LoadWindowDeathTest, OnAScreenNarrowerThanTheWindowTheCentringTruncatesTowardZero)
{
    // The process under test starts its own application object on a 320 x 240 screen.
    const std::string configuration = testing::TempDir() + "narrow_screen.json";
    // A Qt offscreen configuration describing a single 320 by 240 screen at 96 dpi with device
    // pixel ratio 1.
    std::ofstream(configuration) << R"({ "screens": [ { "name": "narrow", "x": 0, "y": 0,
        "width": 320, "height": 240, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    const char* previous = std::getenv("QT_QPA_PLATFORM");
    // Falls back to "offscreen" when the variable was unset, so the restore below sets it rather
    // than removing it.
    const std::string restore = previous ? previous : "offscreen";
    // Set before EXPECT_EXIT so that the application object started in the process under test sees
    // the narrow screen.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + configuration).c_str(), 1);
    // The window is wider and taller than the screen. (320 - 375) / 2 = -55 / 2 truncates to -27,
    // not -28, and (240 - 345) / 2 = -105 / 2 gives -52, not -53. The outer size stays 375 by 345,
    // and the frame's corner matches.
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
    // Puts the platform variable back for the rest of the tests in this process.
    setenv("QT_QPA_PLATFORM", restore.c_str(), 1);
}

} // namespace
