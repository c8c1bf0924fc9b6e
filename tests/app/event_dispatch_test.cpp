// Raising events: the bound handler, its arguments and result, the hold count, the fatal look-up
// failures, and the notifications that controls send to their container.
#include "app/event_dispatch.h"
#include "app/event_hold.h"
#include "app/frame.h"
#include "app/loaded_windows.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/qt/detail/line_box.h"
#include "tests/support/qt_input.h"
#include "tests/support/test_definitions.h"

#include <gtest/gtest.h>
#include <vector>

#include <QTest>

namespace {

using app::EventNumber;
using app::EventRecord;
using app::MakeEventRecord;
using support::CallsOf;
using support::ChatShapedWindow;
using support::kTestWindowNumber;
using support::React;
using support::UnitNative;
using support::UnitWidget;
using Arguments = std::vector<std::int32_t>;

// The window read, not built: raising events needs only the table of loaded windows.
class WindowRead : public testing::Test
{
protected:
    // Builds the definition, takes its unit numbers and gives the frame the frozen definition; the
    // window is not built, so these tests exercise only the look-ups and the handler calls.
    void SetUp() override
    {
        auto definition = ChatShapedWindow();
        // Unbinding the group box's left-button-down leaves one bound unit without this event,
        // which AnEventWithoutABindingCallsNothing raises.
        definition.Unit(support::kGroupBoxUnit).Unbind(EventNumber::leftButtonDown);
        // The copy is taken before the definition is moved into Freeze on the next line; after the
        // move its contents can no longer be relied on for the numbers.
        numbers = definition;
        app::InitFrame(support::Freeze(std::move(definition)));
    }

    // The number the window's control list knows a unit by, read from the copy kept in SetUp.
    std::uint32_t Number(std::size_t unit) const { return numbers.Number(unit); }

    support::TestWindow numbers;
};

TEST_F(WindowRead, CallsTheBoundHandlerWithTheArgumentsAndTellsNoResultFromAResult)
{
    // The handler answers 0 for key 13 and -7 for any other key, so the "result 0" and "another
    // result" rows see a present result that is not just the default.
    React(
        support::kInputBoxUnit, EventNumber::keyPressed, [](const app::EventArguments& arguments) {
            return app::HandlerResult { arguments.values[0] == 13 ? 0 : -7 };
        });
    struct Row
    {
        const char* name;
        std::size_t unit;
        std::uint32_t unitNumber;
        EventNumber event;
        std::initializer_list<std::int32_t> arguments;
        Arguments received;
        bool resultPresent;
        std::int32_t result;
    };
    // The window unit is addressed both by 0 and by its own number. Rows whose handler gives no
    // result expect resultPresent false, and the six-argument row expects only the first five to
    // reach the handler.
    const Row rows[] = {
        { "window by 0, no result", support::kWindowUnit, 0, EventNumber::created, {}, {}, false,
            0 },
        { "window by its own number", support::kWindowUnit, Number(support::kWindowUnit),
            EventNumber::closeQueryFirst, {}, {}, false, 0 },
        { "result 0", support::kInputBoxUnit, Number(support::kInputBoxUnit),
            EventNumber::keyPressed, { 13, 2 }, { 13, 2 }, true, 0 },
        { "another result", support::kInputBoxUnit, Number(support::kInputBoxUnit),
            EventNumber::keyPressed, { 65, 0 }, { 65, 0 }, true, -7 },
        { "at most five arguments", support::kSendButtonUnit, Number(support::kSendButtonUnit),
            EventNumber::leftButtonDown, { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 4, 5 }, false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is cleared for each row, so the size check counts only this row's call.
        support::HandlerLog().clear();
        EventRecord record
            = MakeEventRecord(kTestWindowNumber, row.unitNumber, row.event, row.arguments);
        EXPECT_TRUE(app::RaiseEvent(record));
        EXPECT_EQ(CallsOf(row.unit, row.event), std::vector<Arguments> { row.received });
        EXPECT_EQ(support::HandlerLog().size(), 1u);
        EXPECT_EQ(record.resultPresent, row.resultPresent);
        // The result is compared only when one is present; without a result the record's result
        // field is not checked.
        if (row.resultPresent) {
            EXPECT_EQ(record.result, row.result);
        }
    }
}

TEST_F(WindowRead, AnEventWithoutABindingCallsNothing)
{
    // This is the pair unbound in SetUp, so RaiseEvent reports false and leaves the record without
    // a result.
    EventRecord record = MakeEventRecord(kTestWindowNumber, Number(support::kGroupBoxUnit),
        EventNumber::leftButtonDown, { 1, 2, 0 });
    EXPECT_FALSE(app::RaiseEvent(record));
    EXPECT_FALSE(record.resultPresent);
    EXPECT_TRUE(support::HandlerLog().empty());
}

TEST_F(WindowRead, EventsRaisedWhileTheHoldCountIsUpAreDroppedNotKept)
{
    // Each raise builds a fresh record for the send button's clicked event.
    const auto raise = [&] {
        EventRecord record = MakeEventRecord(
            kTestWindowNumber, Number(support::kSendButtonUnit), EventNumber::clicked);
        return app::RaiseEvent(record);
    };
    // The count is now 2, and one lower leaves it at 1, so both raises before the second lower are
    // dropped.
    app::RaiseEventHold();
    app::RaiseEventHold();
    EXPECT_FALSE(raise());
    app::LowerEventHold();
    EXPECT_FALSE(raise());
    // The dropped raises are not queued: when the hold ends, nothing from them is delivered.
    EXPECT_TRUE(CallsOf(support::kSendButtonUnit, EventNumber::clicked).empty());
    app::LowerEventHold();
    EXPECT_TRUE(raise());
    // Only the raise after the hold ended reached the handler.
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::clicked).size(), 1u);

    // The count does not go below 0, so one raise holds again.
    app::LowerEventHold();
    // The extra lower left the count at 0 rather than -1, so the scoped hold below brings it back
    // to 1 and holds.
    EXPECT_EQ(app::EventHoldCount(), 0);
    {
        // The hold lasts for this block only; the raise after the block reaches the handler again.
        app::ScopedEventHold hold;
        EXPECT_FALSE(raise());
    }
    EXPECT_TRUE(raise());
}

TEST_F(WindowRead, NestedRaisesKeepTheirOwnRecords)
{
    // Declared outside the handler so it outlives the handler call and can be checked after the
    // outer raise returns.
    EventRecord inner;
    React(support::kSendButtonUnit, EventNumber::leftButtonDown, [&](const app::EventArguments&) {
        inner = MakeEventRecord(
            kTestWindowNumber, Number(support::kInputBoxUnit), EventNumber::keyPressed, { 65, 0 });
        // This raise runs while the outer raise is still in its handler; each record has to keep
        // its own arguments and result.
        app::RaiseEvent(inner);
        return app::HandlerResult { 9 };
    });
    React(support::kInputBoxUnit, EventNumber::keyPressed,
        [](const app::EventArguments&) { return app::HandlerResult { 5 }; });
    EventRecord outer = MakeEventRecord(kTestWindowNumber, Number(support::kSendButtonUnit),
        EventNumber::leftButtonDown, { 1, 2, 0 });
    EXPECT_TRUE(app::RaiseEvent(outer));
    // The outer record keeps its result 9 and its 3 arguments, even though the inner raise wrote 5
    // and 2 in the meantime.
    EXPECT_EQ(outer.result, 9);
    EXPECT_EQ(outer.arguments.count, 3);
    EXPECT_EQ(inner.result, 5);
    EXPECT_EQ(inner.arguments.count, 2);
}

TEST_F(WindowRead, LookUpFailuresEndWithTheirFatalReports)
{
    struct Row
    {
        const char* name;
        std::uint32_t window;
        std::uint32_t unit;
        bool spoilKind;
        const char* expected;
    };
    // One row for each look-up step: a window number that is not loaded, a control number missing
    // from the window's list, and a control whose kind was set to 0.
    const Row rows[] = {
        { "window not loaded", 0x51000002, 0, false,
            "text=运行时出错!~~错误信息：未找到引发事件的窗口~\n" },
        { "unit not in the window's list", kTestWindowNumber, 0x16019999, false,
            "text=运行时出错!~~错误信息：未找到引发事件的窗口组件~\n" },
        { "unit of a kind without events", kTestWindowNumber, Number(support::kInputBoxUnit), true,
            "text=运行时出错!~~错误信息：引发事件的窗口组件无效~\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The body runs in a child process, so spoiling a control's kind there leaves the parent's
        // table intact. std::exit(0) is reached only if RaiseEvent returns, and that exit code
        // would fail the match on code 255.
        EXPECT_EXIT(
            {
                if (row.spoilKind)
                    app::FindControl({ row.window, row.unit })->kind
                        = static_cast<app::ControlKind>(0);
                support::AcceptFatalReportWhenShown();
                EventRecord record
                    = MakeEventRecord(row.window, row.unit, EventNumber::keyPressed, { 13, 0 });
                app::RaiseEvent(record);
                std::exit(0);
            },
            testing::ExitedWithCode(255), row.expected);
    }
    // None of them called a handler on the way.
    EXPECT_TRUE(support::HandlerLog().empty());
}

TEST_F(WindowRead, LookUpsAreNotMadeWhileTheHoldCountIsUp)
{
    // The report itself holds events: a dropped event must not need a window at all.
    app::ScopedEventHold hold;
    // These are the same unloaded window and missing control that were fatal above; with the hold
    // up, RaiseEvent returns false before it looks either up.
    EventRecord record = MakeEventRecord(0x51000002, 0x16019999, EventNumber::keyPressed);
    EXPECT_FALSE(app::RaiseEvent(record));
}

class WindowShown : public testing::Test
{
protected:
    // The created handler focuses the input box. Waiting until the window is active makes the
    // simulated input land, and clearing the log drops the calls made while the window was
    // created.
    void SetUp() override
    {
        React(support::kWindowUnit, EventNumber::created, [](const app::EventArguments&) {
            platform::SetFocus(UnitNative(support::kInputBoxUnit));
            return app::HandlerResult {};
        });
        support::InitAndLoad(ChatShapedWindow());
        ASSERT_TRUE(support::WaitUntilActive(UnitWidget(support::kWindowUnit)));
        support::HandlerLog().clear();
    }
};

TEST_F(WindowShown, AClickOnAButtonInsideTheGroupBoxRaisesItsClicked)
{
    // The shake button sits inside the group box and the send button does not; each click must
    // raise only its own button's clicked event.
    QTest::mouseClick(UnitWidget(support::kShakeButtonUnit), Qt::LeftButton);
    EXPECT_EQ(CallsOf(support::kShakeButtonUnit, EventNumber::clicked).size(), 1u);
    QTest::mouseClick(UnitWidget(support::kSendButtonUnit), Qt::LeftButton);
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::clicked).size(), 1u);
    EXPECT_EQ(CallsOf(support::kShakeButtonUnit, EventNumber::clicked).size(), 1u);
    EXPECT_TRUE(CallsOf(support::kClearButtonUnit, EventNumber::clicked).empty());
}

TEST_F(WindowShown, SpaceOnTheFocusedButtonClicksIt)
{
    platform::SetFocus(UnitNative(support::kShakeButtonUnit));
    QTest::keyClick(UnitWidget(support::kShakeButtonUnit), Qt::Key_Space);
    EXPECT_EQ(CallsOf(support::kShakeButtonUnit, EventNumber::clicked).size(), 1u);
}

TEST_F(WindowShown, NotificationsGoBackToTheirSenderByContainerAndCommandNumber)
{
    // Native handles of the two containers and of the senders that the rows pass to
    // HandleNotification.
    const platform::NativeHandle window = UnitNative(support::kWindowUnit);
    const platform::NativeHandle groupBox = UnitNative(support::kGroupBoxUnit);
    const platform::NativeHandle send = UnitNative(support::kSendButtonUnit);
    const platform::NativeHandle shake = UnitNative(support::kShakeButtonUnit);
    const platform::NativeHandle input = UnitNative(support::kInputBoxUnit);
    using platform::Notification;
    struct Row
    {
        const char* name;
        platform::NativeHandle container;
        std::int32_t commandNumber;
        Notification notification;
        platform::NativeHandle sender;
        std::size_t unit;
        bool raised;
    };
    // The window accepts command numbers up to 19999 and drops 20000 and 60000; the group box
    // accepts 20000 through 57599 and drops 57600. A button given as container, and a notification
    // the sender's kind does not send, raise nothing.
    const Row rows[] = {
        { "button in the window", window, 140, Notification::clicked, send,
            support::kSendButtonUnit, true },
        { "window, last command number", window, 19999, Notification::clicked, send,
            support::kSendButtonUnit, true },
        { "window, menu command numbers", window, 20000, Notification::clicked, send,
            support::kSendButtonUnit, false },
        { "button in the group box", groupBox, 120, Notification::clicked, shake,
            support::kShakeButtonUnit, true },
        { "group box, menu command numbers", groupBox, 20000, Notification::clicked, shake,
            support::kShakeButtonUnit, true },
        { "group box, last command number", groupBox, 57599, Notification::clicked, shake,
            support::kShakeButtonUnit, true },
        { "group box, ignored command numbers", groupBox, 57600, Notification::clicked, shake,
            support::kShakeButtonUnit, false },
        { "window, ignored command numbers", window, 60000, Notification::clicked, send,
            support::kSendButtonUnit, false },
        { "a button is no container", send, 140, Notification::clicked, send,
            support::kSendButtonUnit, false },
        { "an edit box does not click", window, 130, Notification::clicked, input,
            support::kInputBoxUnit, false },
        { "an edit box changed", window, 130, Notification::changed, input, support::kInputBoxUnit,
            true },
        { "a button does not change", window, 140, Notification::changed, send,
            support::kSendButtonUnit, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is cleared for each row, so the count below comes only from this row's
        // notification.
        support::HandlerLog().clear();
        app::HandleNotification(row.container, row.commandNumber, row.notification, row.sender);
        EXPECT_EQ(CallsOf(row.unit, EventNumber::clicked).size(), row.raised ? 1u : 0u);
    }
}

TEST_F(WindowShown, TypingRaisesTheEditBoxsChangeEventUnlessAWriteIsSettingIt)
{
    // Two typed characters give two content-changed events.
    QTest::keyClicks(UnitWidget(support::kInputBoxUnit), "ab");
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::contentChanged).size(), 2u);
    // While beingSet is up, as during a write, text put straight into the line box raises no
    // change event, so the count stays at 2.
    app::FindControl({ kTestWindowNumber, 0x16010006 })->beingSet = true;
    dynamic_cast<platform::detail::LineBox*>(UnitWidget(support::kInputBoxUnit))
        ->setText("set by a write");
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::contentChanged).size(), 2u);
}

} // namespace
