// The event loop and the normal shutdown: closing the window (Esc, the close request) with its
// close queries, the destroyed event, and the quit request that ends the loop.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using app::EventNumber;
using support::CallsOf;
using support::ChatShapedWindow;
using support::React;
using support::UnitNative;

constexpr std::int32_t kEscapeKey = 0x1B;
constexpr std::int32_t kReturnKey = 13;

// Runs the loop; a loop that has not ended after five seconds fails the test and is ended.
void RunEventLoopWithWatchdog()
{
    // Shared with the watchdog, which outlives this call when the loop ends in time.
    const auto ended = std::make_shared<bool>(false);
    support::RunAfter(5000, [ended] {
        if (*ended)
            return;
        ADD_FAILURE() << "the event loop did not end";
        platform::PostQuitRequest(99);
    });
    app::RunEventLoop();
    *ended = true;
}

// The window's own close queries and destroyed event, in the order they were raised.
std::vector<EventNumber> CloseEvents()
{
    std::vector<EventNumber> events;
    for (const support::HandlerCall& call : support::HandlerLog()) {
        const bool closeEvent = call.event == EventNumber::closeQueryFirst
            || call.event == EventNumber::closeQuery || call.event == EventNumber::destroyed;
        if (call.unit == support::kWindowUnit && closeEvent)
            events.push_back(call.event);
    }
    return events;
}

TEST(Shutdown, EscClosesTheWindowAndTheLoopEndsWithCode0)
{
    support::FocusWhenCreated(support::kInputBoxUnit);
    support::InitAndLoad(ChatShapedWindow());
    support::RunAfter(0, [] {
        support::Type(UnitNative(support::kInputBoxUnit), "hi");
        support::PressKey(UnitNative(support::kInputBoxUnit), kEscapeKey);
    });

    RunEventLoopWithWatchdog();

    EXPECT_EQ(app::EventLoopExitCode(), 0);
    EXPECT_FALSE(platform::IsQuitRequested()); // the loop took it
    EXPECT_FALSE(app::AnyWindowExists());
    EXPECT_EQ(CloseEvents(),
        (std::vector<EventNumber> {
            EventNumber::closeQueryFirst, EventNumber::closeQuery, EventNumber::destroyed }));
    for (const support::HandlerCall& call : support::HandlerLog()) {
        if (call.event == EventNumber::keyPressed) {
            EXPECT_NE(call.arguments.at(0), 27) << "unit " << call.unit;
        }
    }
    // The window stays loaded, its control list as it was before it was built.
    const app::LoadedWindow* window = app::FindLoadedWindow(support::kTestWindowNumber);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(app::Exists(window->Self()));
    ASSERT_EQ(window->controls.size(), 8u);
    for (const app::ControlEntry& entry : window->controls)
        EXPECT_EQ(entry.native, platform::WindowId::none);
}

TEST(Shutdown, TheCloseQueriesComeTwelveThenOneAndAResultOf0KeepsTheWindowOpen)
{
    support::InitAndLoad(ChatShapedWindow());
    const platform::WindowId self = UnitNative(support::kWindowUnit);
    struct Row
    {
        const char* name;
        std::optional<std::int32_t> answerTo12;
        std::optional<std::int32_t> answerTo1;
        std::vector<EventNumber> events;
        bool stays;
    };
    const Row rows[] = {
        { "12 says 0", 0, std::nullopt, { EventNumber::closeQueryFirst }, true },
        { "1 says 0", std::nullopt, 0, { EventNumber::closeQueryFirst, EventNumber::closeQuery },
            true },
        { "12 says 5, 1 says 0", 5, 0, { EventNumber::closeQueryFirst, EventNumber::closeQuery },
            true },
        { "12 says 1, 1 says nothing", 1, std::nullopt,
            { EventNumber::closeQueryFirst, EventNumber::closeQuery, EventNumber::destroyed },
            false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        support::HandlerLog().clear();
        React(support::kWindowUnit, EventNumber::closeQueryFirst,
            [answer = row.answerTo12](const app::EventArguments&) { return answer; });
        React(support::kWindowUnit, EventNumber::closeQuery,
            [answer = row.answerTo1](const app::EventArguments&) { return answer; });
        platform::RequestClose(self);
        EXPECT_EQ(CloseEvents(), row.events);
        EXPECT_EQ(platform::IsWindowVisible(self), row.stays);
        EXPECT_EQ(app::AnyWindowExists(), row.stays);
    }
    // The loop was not running, so nobody asked to quit.
    EXPECT_FALSE(platform::IsQuitRequested());
}

TEST(Shutdown, AWindowClosedByItsCreatedHandlerEndsTheProgramWithoutEnteringTheLoop)
{
    React(support::kWindowUnit, EventNumber::created, [](const app::EventArguments&) {
        platform::RequestClose(UnitNative(support::kWindowUnit));
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());
    EXPECT_FALSE(app::AnyWindowExists());
    EXPECT_TRUE(CallsOf(support::kWindowUnit, EventNumber::afterCreated).empty());
    EXPECT_TRUE(CallsOf(support::kWindowUnit, EventNumber::afterCreatedLate).empty());
    EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::destroyed).size(), 1u);

    RunEventLoopWithWatchdog();
    EXPECT_EQ(app::EventLoopExitCode(), 0);
}

TEST(Shutdown, TheQuitRequestWaitsUntilTheHandlerThatClosedTheWindowHasReturned)
{
    struct Seen
    {
        bool quitPendingInHandler = false;
        bool timerRanInHandler = false;
        bool handlerReturned = false;
    } seen;
    bool timerRan = false;
    React(support::kSendButtonUnit, EventNumber::clicked, [&](const app::EventArguments&) {
        platform::RequestClose(UnitNative(support::kWindowUnit));
        support::RunAfter(0, [&] { timerRan = true; });
        // A pump inside the handler neither takes the request nor handles anything while it waits.
        app::ProcessPendingEvents();
        app::ProcessPendingEvents();
        seen.quitPendingInHandler = platform::IsQuitRequested();
        seen.timerRanInHandler = timerRan;
        seen.handlerReturned = true;
        return app::HandlerResult {};
    });
    support::InitAndLoad(ChatShapedWindow());
    support::RunAfter(0, [] { support::Click(UnitNative(support::kSendButtonUnit)); });

    RunEventLoopWithWatchdog();

    EXPECT_TRUE(seen.handlerReturned);
    EXPECT_TRUE(seen.quitPendingInHandler);
    EXPECT_FALSE(seen.timerRanInHandler);
    EXPECT_EQ(app::EventLoopExitCode(), 0);
    EXPECT_FALSE(platform::IsQuitRequested());
}

TEST(Shutdown, AKeyHandlerMayCloseTheWindowItsKeyIsMeantFor)
{
    // Enter sends in the chat window; here it closes, and the key must end with the window.
    React(
        support::kInputBoxUnit, EventNumber::keyPressed, [](const app::EventArguments& arguments) {
            if (arguments.values[0] == 13)
                platform::RequestClose(UnitNative(support::kWindowUnit));
            return app::HandlerResult {};
        });
    support::FocusWhenCreated(support::kInputBoxUnit);
    support::InitAndLoad(ChatShapedWindow());
    support::RunAfter(0, [] {
        support::Type(UnitNative(support::kInputBoxUnit), "hi");
        support::PressKey(UnitNative(support::kInputBoxUnit), kReturnKey, 0, U'\r');
    });

    RunEventLoopWithWatchdog();

    EXPECT_EQ(app::EventLoopExitCode(), 0);
    EXPECT_FALSE(app::AnyWindowExists());
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::character).size(), 2u);
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyReleased).size(), 2u);
}

TEST(Shutdown, TheLoopEndsOnlyWhenTheLastWindowIsGone)
{
    std::vector<support::TestWindow> windows;
    windows.push_back(ChatShapedWindow(0x51000001));
    windows.push_back(ChatShapedWindow(0x51000002));
    app::InitFrame(support::Freeze(std::move(windows)));
    app::LoadWindow(0x51000001);
    app::LoadWindow(0x51000002);
    bool quitAfterFirst = true;
    support::RunAfter(0, [&] {
        platform::RequestClose(UnitNative(support::kWindowUnit, 0x51000001));
        quitAfterFirst = platform::IsQuitRequested();
        support::RunAfter(
            0, [] { platform::RequestClose(UnitNative(support::kWindowUnit, 0x51000002)); });
    });

    RunEventLoopWithWatchdog();

    EXPECT_FALSE(quitAfterFirst);
    EXPECT_FALSE(app::AnyWindowExists());
    EXPECT_EQ(app::EventLoopExitCode(), 0);
}

TEST(Shutdown, TheDestroyedHandlerStillReachesTheControlsAndMayCloseAgain)
{
    support::InitAndLoad(ChatShapedWindow());
    bool inputExisted = false;
    React(support::kWindowUnit, EventNumber::destroyed, [&](const app::EventArguments&) {
        const app::LoadedWindow* window = app::FindLoadedWindow(support::kTestWindowNumber);
        const app::ControlEntry& input = window->controls.at(support::kInputBoxUnit);
        inputExisted = app::Exists(input) && platform::IsWindow(UnitNative(support::kWindowUnit));
        // Asking again while the window goes is harmless.
        platform::DestroyWindow(UnitNative(support::kWindowUnit));
        return app::HandlerResult {};
    });
    support::RunAfter(0, [] { platform::RequestClose(UnitNative(support::kWindowUnit)); });

    RunEventLoopWithWatchdog();

    EXPECT_TRUE(inputExisted);
    EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::destroyed).size(), 1u);
    EXPECT_FALSE(app::AnyWindowExists());
    EXPECT_EQ(app::EventLoopExitCode(), 0);
}

} // namespace

// A timer whose handling takes longer than its interval is due again after every pass, as the
// caret blink of a box that holds megabytes is. Handling "what is ready now" must still end.
TEST(PendingEvents, ATimerThatIsDueAgainAfterEveryPassDoesNotKeepThePumpRunning)
{
    constexpr int kRunaway = 2000;
    int passes = 0;
    std::function<void()> slow = [&] {
        platform::SleepMilliseconds(3);
        // A pump that chases the timer would never end; stop it here so the test can report.
        if (++passes < kRunaway)
            support::RunAfter(1, slow);
    };
    support::RunAfter(1, slow);
    platform::SleepMilliseconds(5); // the timer is due before the pump starts

    app::ProcessPendingEvents();

    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, kRunaway);
}
