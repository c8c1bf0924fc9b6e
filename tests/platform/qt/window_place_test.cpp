// The top-level window's place when the window system carries out requests late: a window that a
// late request left where the program asked it to be earlier is asked again for its last place.
#include "platform/message_queue.h"
#include "platform/window.h"
#include "tests/support/qt_input.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace {

void HandleEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(milliseconds))
        platform::WaitForMessages(10);
}

// Where the window system has the window, and where the program says it is.
void ExpectPlace(platform::WindowId window, QPoint place)
{
    EXPECT_EQ(support::WidgetOf(window)->windowHandle()->framePosition(), place);
    const platform::Rect rect = platform::GetWindowRect(window);
    EXPECT_EQ(QPoint(rect.left, rect.top), place);
}

TEST(WindowPlace, AWindowThatAnEarlierRequestMovedBackIsAskedForItsLastPlaceAgain)
{
    const platform::WindowId window
        = platform::CreateTopLevelWindow({ .outer = { 100, 80, 475, 425 } });
    platform::ShowWindow(window, platform::ShowMode::show);
    HandleEventsFor(50);
    platform::MoveWindow(window, { 140, 120, 515, 465 });
    HandleEventsFor(50);
    QWindow* native = support::WidgetOf(window)->windowHandle();
    ASSERT_EQ(native->framePosition(), QPoint(140, 120));

    // The window system carries out the first place asked for after the second one: the report
    // of that place is no move of the user's.
    native->setFramePosition(QPoint(100, 80));
    HandleEventsFor(200);

    ExpectPlace(window, QPoint(140, 120));
    platform::DestroyWindow(window);
}

TEST(WindowPlace, AWindowMovedToAPlaceNeverAskedForStaysThere)
{
    const platform::WindowId window
        = platform::CreateTopLevelWindow({ .outer = { 100, 80, 475, 425 } });
    platform::ShowWindow(window, platform::ShowMode::show);
    HandleEventsFor(50);

    // The user or the window manager moved it: from now on that is its place.
    support::WidgetOf(window)->windowHandle()->setFramePosition(QPoint(300, 200));
    HandleEventsFor(200);

    ExpectPlace(window, QPoint(300, 200));
    platform::DestroyWindow(window);
}

} // namespace
