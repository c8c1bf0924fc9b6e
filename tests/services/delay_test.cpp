// WaitProcessingEvents on the real frame: what it handles and when, how long it lasts by the
// backend's clock, the quit request, and the wrap of the tick count.
#include "app/event_loop.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "services/delay.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using app::EventNumber;
using support::kSendButtonUnit;

// Far beyond any wait here; only there to tell "ends" from "hangs".
constexpr std::uint32_t kGenerousLimit = 5000;

// How long the action took by the backend's clock, in milliseconds.
template <typename Action> std::uint32_t TimeOf(Action action)
{
    const std::uint32_t start = platform::TickCount();
    action();
    return platform::TickCount() - start;
}

class WaitTest : public testing::Test
{
protected:
    void SetUp() override
    {
        support::InitAndLoad(support::ChatShapedWindow());
        // What building and showing the window left in the queue is no business of these tests.
        app::ProcessPendingEvents();
        support::HandlerLog().clear();
    }

    void TearDown() override { support::React(kSendButtonUnit, EventNumber::clicked, {}); }

    static void Post(bool& flag)
    {
        support::RunAfter(0, [&flag] { flag = true; });
    }
    static void RunAfter(int milliseconds, std::function<void()> action)
    {
        support::RunAfter(milliseconds, std::move(action));
    }

    static platform::WindowId SendButton() { return support::UnitNative(kSendButtonUnit); }
    static std::size_t SendClicks()
    {
        return support::CallsOf(kSendButtonUnit, EventNumber::clicked).size();
    }
};

TEST_F(WaitTest, NoTimeOrLessHandlesNothing)
{
    for (const std::int32_t milliseconds : { 0, -5 }) {
        SCOPED_TRACE(milliseconds);
        bool posted = false;
        Post(posted);
        support::PostClick(SendButton());

        services::WaitProcessingEvents(milliseconds);
        EXPECT_FALSE(posted);
        EXPECT_EQ(SendClicks(), 0u);

        // Both were really waiting: the next pump handles them.
        app::ProcessPendingEvents();
        EXPECT_TRUE(posted);
        EXPECT_EQ(SendClicks(), 1u);
        support::HandlerLog().clear();
    }
}

TEST_F(WaitTest, ShortestWaitHandlesWhatWasWaiting)
{
    bool posted = false;
    Post(posted);
    support::PostClick(SendButton());

    services::WaitProcessingEvents(1);

    EXPECT_TRUE(posted);
    EXPECT_EQ(SendClicks(), 1u);
}

TEST_F(WaitTest, LastsAtLeastItsTime)
{
    for (const std::int32_t milliseconds : { 1, 2, 40 }) {
        SCOPED_TRACE(milliseconds);
        const auto elapsed = TimeOf([=] { services::WaitProcessingEvents(milliseconds); });
        EXPECT_GE(elapsed, static_cast<std::uint32_t>(milliseconds));
        EXPECT_LT(elapsed, kGenerousLimit);
    }
}

// Every event that arrives wakes the wait up; none of them may end it early.
TEST_F(WaitTest, EventsArrivingMeanwhileAreHandledAndDoNotShortenIt)
{
    int ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        RunAfter(3, tick);
    };
    RunAfter(3, tick);

    const auto elapsed = TimeOf([] { services::WaitProcessingEvents(40); });

    EXPECT_GE(elapsed, 40u);
    EXPECT_LT(elapsed, kGenerousLimit);
    EXPECT_GE(ticks, 2);
}

// A click during a wait runs its handler inside the wait, to its end, even when that handler
// waits itself and is clicked again meanwhile (a Shake clicked during a shake).
TEST_F(WaitTest, ClickDuringWaitRunsItsHandlerToItsEndInsideTheWait)
{
    std::vector<std::string> order;
    int calls = 0;
    support::React(kSendButtonUnit, EventNumber::clicked, [&](const app::EventArguments&) {
        const int call = ++calls;
        order.push_back("start " + std::to_string(call));
        // The second click is already waiting when the handler's own wait starts.
        if (call == 1)
            support::PostClick(SendButton());
        services::WaitProcessingEvents(20);
        order.push_back("end " + std::to_string(call));
        return app::HandlerResult();
    });
    support::ClickAfter(10, SendButton());

    services::WaitProcessingEvents(200);
    order.push_back("wait returned");

    const std::vector<std::string> expected { "start 1", "start 2", "end 2", "end 1",
        "wait returned" };
    EXPECT_EQ(order, expected);
}

TEST_F(WaitTest, PendingQuitRequestSurvivesAndStopsAllHandling)
{
    platform::PostQuitRequest(7);
    bool posted = false;
    Post(posted);
    support::PostClick(SendButton());

    const auto elapsed = TimeOf([] { services::WaitProcessingEvents(40); });

    EXPECT_GE(elapsed, 40u);
    EXPECT_LT(elapsed, kGenerousLimit);
    EXPECT_FALSE(posted);
    EXPECT_EQ(SendClicks(), 0u);
    ASSERT_TRUE(platform::IsQuitRequested());
    EXPECT_EQ(platform::TakeQuitRequest(), 7);
}

TEST_F(WaitTest, QuitRequestedDuringTheWaitEndsHandlingButNotTheWait)
{
    bool posted = false;
    bool late = false;
    // What is posted behind the request, and a timer that comes due after it, stay unhandled.
    RunAfter(5, [&posted] {
        platform::PostQuitRequest(0);
        Post(posted);
        support::PostClick(SendButton());
    });
    RunAfter(30, [&late] { late = true; });

    const auto elapsed = TimeOf([] { services::WaitProcessingEvents(60); });

    EXPECT_GE(elapsed, 60u);
    EXPECT_LT(elapsed, kGenerousLimit);
    EXPECT_FALSE(posted);
    EXPECT_FALSE(late);
    EXPECT_EQ(SendClicks(), 0u);
    EXPECT_TRUE(platform::IsQuitRequested());
}

// The user closes the window while a handler waits inside the running event loop: the wait runs
// on to its deadline, handles nothing after the close, and leaves the quit request to the loop.
TEST_F(WaitTest, ClosingTheWindowDuringAWaitLeavesTheQuitToTheLoop)
{
    const platform::WindowId window = support::UnitNative(support::kWindowUnit);
    bool late = false;
    bool lateBeforeWaitEnded = true;
    bool quitPendingAfterWait = false;
    std::uint32_t waited = 0;
    support::React(kSendButtonUnit, EventNumber::clicked, [&](const app::EventArguments&) {
        waited = TimeOf([] { services::WaitProcessingEvents(100); });
        lateBeforeWaitEnded = late;
        quitPendingAfterWait = platform::IsQuitRequested();
        return app::HandlerResult();
    });
    support::PostClick(SendButton());
    RunAfter(20, [window] { platform::RequestClose(window); });
    RunAfter(60, [&late] { late = true; });

    app::RunEventLoop();

    EXPECT_EQ(SendClicks(), 1u);
    EXPECT_GE(waited, 100u);
    EXPECT_FALSE(lateBeforeWaitEnded);
    EXPECT_TRUE(quitPendingAfterWait);
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(support::CallsOf(support::kWindowUnit, EventNumber::destroyed).size(), 1u);
    // The loop took the request when the handler had returned.
    EXPECT_FALSE(platform::IsQuitRequested());
}

// The tick count wraps a little after the wait starts, or just at its end: the wait still lasts
// its time and ends.
TEST_F(WaitTest, LastsItsTimeAcrossTheWrapOfTheTickCount)
{
    // A wait that misses the wrap would wait about 49 days; fail at once instead.
    RunAfter(kGenerousLimit, [] {
        ADD_FAILURE() << "the wait did not end";
        std::exit(1);
    });
    for (const std::uint32_t wrapAfter : { 1u, 20u, 39u, 41u }) {
        SCOPED_TRACE(wrapAfter);
        const std::uint32_t wantedNow = 0u - wrapAfter;
        platform::ShiftTickCount(wantedNow - platform::TickCount());

        const auto elapsed = TimeOf([] { services::WaitProcessingEvents(40); });

        EXPECT_GE(elapsed, 40u);
        EXPECT_LT(elapsed, kGenerousLimit);
        if (wrapAfter < 40) {
            EXPECT_LT(platform::TickCount(), 0x80000000u)
                << "the count did not wrap during the wait";
        }
    }
}

} // namespace
