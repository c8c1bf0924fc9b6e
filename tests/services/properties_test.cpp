// ReadProperty and WriteProperty on a built window: position, caption, content and the switch of
// an edit box to multi-line, and the fatal reports of a missing window or control.
#include "app/event_hold.h"
#include "app/event_loop.h"
#include "platform/controls.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/memory/memory_backend.h"
#include "platform/window.h"
#include "services/properties.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/input.h"
#include "tests/support/test_definitions.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using app::CommonProperty;
using app::EditBoxProperty;
using app::EventNumber;
using app::WindowProperty;
using services::ReadProperty;
using services::WriteProperty;
using support::kHistoryBoxUnit;
using support::kInputBoxUnit;
using support::kSendButtonUnit;
using support::kWindowUnit;
using support::UnitNative;

// Writes beyond this value in either direction are clamped to it, and the range is symmetric:
// 40000 reads back as 32627, and -32628 (one below the smallest) reads back as -32627.
constexpr std::int32_t kLargestCoordinate = 32627;

// Builds the reference a service call takes from the chat-shaped window's number and the unit's
// control number.
app::ControlRef Ref(std::size_t unit)
{
    // Built once, on the first call. Only its window number and control numbers are used, never
    // its settings, so every test shares it whatever window it loads.
    static const support::TestWindow shape = support::ChatShapedWindow();
    return app::ControlRef { shape.windowNumber, shape.Number(unit) };
}

class PropertyTest : public testing::Test
{
protected:
    // Events raised while loading are processed and the log is cleared, so that CallsOf later
    // counts only what the test itself caused.
    void Load(support::TestWindow window = support::ChatShapedWindow())
    {
        support::InitAndLoad(std::move(window));
        // What building and showing the window left in the queue is no business of these tests.
        app::ProcessPendingEvents();
        support::HandlerLog().clear();
    }

    // The number of logged handler calls of `event` on `unit`.
    static std::size_t CallsOf(std::size_t unit, EventNumber event)
    {
        return support::CallsOf(unit, event).size();
    }

    // Destroys the native top-level window directly through the platform. The tests after this
    // call show that the window still counts as loaded for position properties but not for caption
    // or content.
    static void CloseWindow() { platform::DestroyWindow(support::UnitNative(kWindowUnit)); }
};

// The unit indexes of `parent`'s controls, top of the stack first.
std::vector<std::size_t> StackingOrder(platform::WindowId parent)
{
    // Follows the order that memory::Children gives. A child whose native id matches no unit is
    // left out.
    std::vector<std::size_t> order;
    for (const platform::WindowId child : platform::memory::Children(parent)) {
        // The search starts at unit 1, so unit 0 is never listed.
        for (std::size_t unit = 1; unit < support::kMaxTestUnits; ++unit) {
            if (child == UnitNative(unit))
                order.push_back(unit);
        }
    }
    return order;
}

// Where the unit lies: a window's outer frame on the screen, a control in its container.
platform::Rect PlaceOf(std::size_t unit)
{
    // For a control, the result is relative to its parent's outer rectangle. For example, a
    // control at screen (110, 220) inside a container at (100, 200) lies at left 10, top 20.
    const platform::WindowId native = UnitNative(unit);
    const platform::Rect rect = platform::GetWindowRect(native);
    if (unit == kWindowUnit)
        return rect;
    const platform::Rect container = platform::GetWindowRect(platform::GetParent(native));
    return { rect.left - container.left, rect.top - container.top, rect.right - container.left,
        rect.bottom - container.top };
}

TEST_F(PropertyTest, LeftAndTopAreClampedAndTakeEffectAtOnce)
{
    Load();
    // One write and its expected read-back. `edge` is only left or top.
    struct Row
    {
        const char* name;
        std::size_t unit;
        CommonProperty edge;
        std::int32_t written;
        std::int32_t expected;
    };
    const Row rows[] = {
        { "window far right", kWindowUnit, CommonProperty::left, 40000, kLargestCoordinate },
        { "window far left", kWindowUnit, CommonProperty::left, -40000, -kLargestCoordinate },
        { "window far down", kWindowUnit, CommonProperty::top, 40000, kLargestCoordinate },
        { "window far up", kWindowUnit, CommonProperty::top, -40000, -kLargestCoordinate },
        { "largest kept", kWindowUnit, CommonProperty::left, kLargestCoordinate,
            kLargestCoordinate },
        { "one below the smallest", kWindowUnit, CommonProperty::left, -kLargestCoordinate - 1,
            -kLargestCoordinate },
        { "ordinary", kWindowUnit, CommonProperty::top, 123, 123 },
        { "control far right", kHistoryBoxUnit, CommonProperty::left, 40000, kLargestCoordinate },
        { "control far up", kHistoryBoxUnit, CommonProperty::top, -40000, -kLargestCoordinate },
    };
    // No events are processed between the write and the checks, so the clamped value must already
    // be both stored and applied to the native window.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteProperty(Ref(row.unit), row.edge, row.written);
        EXPECT_EQ(ReadProperty(Ref(row.unit), row.edge).AsInteger(), row.expected);
        const platform::Rect place = PlaceOf(row.unit);
        // The native place must show the clamped value too, not only the stored one.
        EXPECT_EQ(row.edge == CommonProperty::left ? place.left : place.top, row.expected);
    }
}

TEST_F(PropertyTest, MovingByFourKeepsTheSize)
{
    Load();
    for (const std::size_t unit : { kWindowUnit, kHistoryBoxUnit }) {
        for (const CommonProperty edge : { CommonProperty::left, CommonProperty::top }) {
            SCOPED_TRACE(
                testing::Message() << "unit " << unit << " property " << static_cast<int>(edge));
            // The edge that is not written. Moving one edge must leave it unchanged.
            const CommonProperty other
                = edge == CommonProperty::left ? CommonProperty::top : CommonProperty::left;
            // Taken before the write, to compare width and height afterwards.
            const platform::Rect place = PlaceOf(unit);
            const std::int32_t before = ReadProperty(Ref(unit), edge).AsInteger();
            const std::int32_t otherBefore = ReadProperty(Ref(unit), other).AsInteger();

            WriteProperty(Ref(unit), edge, before + 4);

            EXPECT_EQ(ReadProperty(Ref(unit), edge).AsInteger(), before + 4);
            EXPECT_EQ(ReadProperty(Ref(unit), other).AsInteger(), otherBefore);
            EXPECT_EQ(PlaceOf(unit).Width(), place.Width());
            EXPECT_EQ(PlaceOf(unit).Height(), place.Height());
        }
    }
}

// A closed window stays loaded: its position lives on in the stored values.
TEST_F(PropertyTest, PositionOfAClosedWindowIsStored)
{
    Load();
    CloseWindow();
    // The clamp still applies with no native window: 40000 is stored as 32627.
    WriteProperty(Ref(kWindowUnit), CommonProperty::top, 40000);
    WriteProperty(Ref(kWindowUnit), CommonProperty::left, 77);
    // A control's position is stored in the same way; -5 lies within the range and is kept.
    WriteProperty(Ref(kHistoryBoxUnit), CommonProperty::top, -5);

    EXPECT_EQ(ReadProperty(Ref(kWindowUnit), CommonProperty::top).AsInteger(), kLargestCoordinate);
    EXPECT_EQ(ReadProperty(Ref(kWindowUnit), CommonProperty::left).AsInteger(), 77);
    EXPECT_EQ(ReadProperty(Ref(kHistoryBoxUnit), CommonProperty::top).AsInteger(), -5);
    // What was not written is back at its value from the definition.
    EXPECT_EQ(ReadProperty(Ref(kHistoryBoxUnit), CommonProperty::left).AsInteger(), 8);
}

TEST_F(PropertyTest, CaptionReadsBackAsANewCopy)
{
    Load();
    // The expectation is built as GBK bytes, the form in which the service takes and gives text.
    std::string caption = Gbk("发送成功！");
    WriteProperty(Ref(kWindowUnit), WindowProperty::caption, caption);
    // The service kept its own copy.
    caption.assign(caption.size(), 'x');

    const services::PropertyValue first = ReadProperty(Ref(kWindowUnit), WindowProperty::caption);
    const services::PropertyValue second = ReadProperty(Ref(kWindowUnit), WindowProperty::caption);
    EXPECT_EQ(first.AsText().View(), Gbk("发送成功！"));
    EXPECT_EQ(second.AsText().View(), Gbk("发送成功！"));
    // The two reads give different buffers, so each read hands out text of its own.
    EXPECT_NE(first.AsText().Data(), second.AsText().Data());
    // The write also reached the native window's title.
    EXPECT_EQ(platform::GetText(UnitNative(kWindowUnit)), Gbk("发送成功！"));
}

// The title bar follows the caption only where the window has no control box to keep it.
TEST_F(PropertyTest, EmptyCaptionRemovesTheTitleBarOfAWindowWithoutControlBox)
{
    support::TestWindow window = support::ChatShapedWindow();
    // Without a control box, the window's title bar follows the caption.
    window.Unit(kWindowUnit).Set(WindowProperty::controlBox, 0);
    window.Unit(kWindowUnit).Set(WindowProperty::caption, app::SettingValue::Text("title"));
    Load(std::move(window));
    const platform::WindowId native = support::UnitNative(kWindowUnit);
    // The non-empty caption from the definition gives the window a title bar from the start.
    EXPECT_TRUE(platform::GetWindowStyle(native).caption);

    // An empty view is written. It reads back as the absent text rather than as an empty one.
    WriteProperty(Ref(kWindowUnit), WindowProperty::caption, std::string_view());
    EXPECT_FALSE(platform::GetWindowStyle(native).caption);
    EXPECT_TRUE(ReadProperty(Ref(kWindowUnit), WindowProperty::caption).AsText().IsAbsent());

    // A non-empty caption brings the title bar back.
    WriteProperty(Ref(kWindowUnit), WindowProperty::caption, std::string_view("again"));
    EXPECT_TRUE(platform::GetWindowStyle(native).caption);
}

TEST_F(PropertyTest, ContentOfAnEmptyBoxIsTheAbsentText)
{
    Load();
    // The box was built with no content, so the read gives the absent text, not an empty string.
    EXPECT_TRUE(ReadProperty(Ref(kHistoryBoxUnit), EditBoxProperty::content).AsText().IsAbsent());

    // Typing goes to the native box only. The read must therefore take its text from the native
    // box.
    support::Type(UnitNative(kInputBoxUnit), "typed");
    const services::PropertyValue typed
        = ReadProperty(Ref(kInputBoxUnit), EditBoxProperty::content);
    EXPECT_FALSE(typed.AsText().IsAbsent());
    EXPECT_EQ(typed.AsText().View(), "typed");
}

// The emptiness question answers what reading the content and comparing it with "" answers, in
// both styles of box, for typed text, written text and a lone line break.
TEST_F(PropertyTest, ContentIsEmptyAgreesWithTheContentRead)
{
    Load();
    const app::ControlRef input = Ref(kInputBoxUnit);
    const app::ControlRef history = Ref(kHistoryBoxUnit);
    // Checks that ContentIsEmpty and an empty read-back give the same answer for `box`.
    const auto agrees = [](app::ControlRef box, bool expected) {
        EXPECT_EQ(services::ContentIsEmpty(box), expected);
        EXPECT_EQ(ReadProperty(box, EditBoxProperty::content).AsText().View().empty(), expected);
    };
    agrees(input, true);
    support::Type(UnitNative(kInputBoxUnit), "x");
    agrees(input, false);
    WriteProperty(input, EditBoxProperty::content, std::string_view());
    agrees(input, true);

    // Switching the history box here makes the rest of the test run on a multi-line box.
    WriteProperty(history, EditBoxProperty::multiLine, true);
    agrees(history, true);
    // A lone line break counts as content: neither the emptiness check nor the read trims it.
    WriteProperty(history, EditBoxProperty::content, std::string_view("\r\n"));
    agrees(history, false);
    WriteProperty(history, EditBoxProperty::content, std::string_view());
    agrees(history, true);
    support::Type(UnitNative(kHistoryBoxUnit), "y");
    agrees(history, false);
}

// Every write tells the box its content changed, once, whether or not the text changed and
// whichever style the box has.
TEST_F(PropertyTest, ContentWriteRaisesOneChangedEvent)
{
    Load();
    struct Row
    {
        const char* name;
        std::size_t unit;
        std::string_view before;
        std::string_view written;
    };
    const Row rows[] = {
        { "empty onto empty", kInputBoxUnit, "", "" },
        { "text onto empty", kInputBoxUnit, "", "abc" },
        { "same text", kInputBoxUnit, "abc", "abc" },
        { "empty onto text", kInputBoxUnit, "abc", "" },
        { "empty onto empty, multi-line", kHistoryBoxUnit, "", "" },
        { "text onto text, multi-line", kHistoryBoxUnit, "one", "two\r\nthree" },
    };
    // The history rows below expect a multi-line box, so the switch happens once, before the loop.
    WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The setup write's own event is processed and logged, then cleared, so only the write
        // under test is counted.
        WriteProperty(Ref(row.unit), EditBoxProperty::content, row.before);
        app::ProcessPendingEvents();
        support::HandlerLog().clear();

        WriteProperty(Ref(row.unit), EditBoxProperty::content, row.written);
        app::ProcessPendingEvents();

        // Exactly one changed event, even for "same text" and "empty onto empty", where the
        // content does not change.
        EXPECT_EQ(CallsOf(row.unit, EventNumber::contentChanged), 1u);
        EXPECT_EQ(
            ReadProperty(Ref(row.unit), EditBoxProperty::content).AsText().View(), row.written);
    }
}

// A write of the value the box has already does nothing at all: no replacement and no pumping.
TEST_F(PropertyTest, EqualMultiLineWriteDoesNothing)
{
    Load();
    WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine, true);
    WriteProperty(
        Ref(kHistoryBoxUnit), EditBoxProperty::content, std::string_view("one\r\ntwo\r\nthree"));
    const platform::WindowId history = UnitNative(kHistoryBoxUnit);
    // A selection that lasts through both writes shows that the native box was never rebuilt.
    platform::EditSetSelection(history, 5, 5);
    const platform::WindowId input = UnitNative(kInputBoxUnit);
    app::ProcessPendingEvents();
    support::HandlerLog().clear();

    struct Row
    {
        const char* name;
        std::size_t unit;
        bool written;
    };
    const Row rows[] = {
        { "multi-line again", kHistoryBoxUnit, true },
        { "single-line again", kInputBoxUnit, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A click is queued before each write. A write that ran pending events would handle it at
        // once.
        support::PostClick(UnitNative(kSendButtonUnit));

        WriteProperty(Ref(row.unit), EditBoxProperty::multiLine, row.written);

        // The click has not run, so the equal write ran no pending events.
        EXPECT_EQ(CallsOf(kSendButtonUnit, EventNumber::clicked), 0u);
        EXPECT_EQ(ReadProperty(Ref(row.unit), EditBoxProperty::multiLine).AsInteger(),
            row.written ? 1 : 0);
        app::ProcessPendingEvents();
        // The click was still waiting and runs once, when the test processes events.
        EXPECT_EQ(CallsOf(kSendButtonUnit, EventNumber::clicked), 1u);
        // Cleared so that the next row again expects exactly one click.
        support::HandlerLog().clear();
    }
    // A faulty write would have destroyed the box.
    ASSERT_TRUE(platform::IsWindow(history));
    EXPECT_EQ(UnitNative(kHistoryBoxUnit), history);
    EXPECT_EQ(UnitNative(kInputBoxUnit), input);
    EXPECT_EQ(platform::memory::Selection(history), (std::pair<std::size_t, std::size_t> { 5, 5 }));
}

// The first switch builds a new native box; to the user it is the same box, now multi-line,
// with the focus where it was: on the box itself, or elsewhere.
class FirstSwitchTest : public PropertyTest, public testing::WithParamInterface<std::size_t>
{
};

// The history box is switched to multi-line while the focus is on the unit that the parameter
// names.
TEST_P(FirstSwitchTest, ReplacesTheBoxInPlace)
{
    support::TestWindow window = support::ChatShapedWindow();
    window.Unit(kHistoryBoxUnit)
        .Set(EditBoxProperty::content, app::SettingValue::Text("first line"));
    Load(std::move(window));
    const platform::WindowId top = UnitNative(kWindowUnit);
    const platform::WindowId focused = UnitNative(GetParam());
    // The focus is set and checked, and then the resulting events are processed, all before the
    // state to compare is captured.
    platform::SetFocus(focused);
    ASSERT_EQ(platform::GetFocus(), focused);
    app::ProcessPendingEvents();
    // Native id, place and stacking order are taken before the switch, to show that the new box
    // takes the old one's place.
    const platform::WindowId old = UnitNative(kHistoryBoxUnit);
    const platform::Rect geometry = PlaceOf(kHistoryBoxUnit);
    const std::vector<std::size_t> stacking = StackingOrder(top);
    support::HandlerLog().clear();

    WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine, true);

    const platform::WindowId replaced = UnitNative(kHistoryBoxUnit);
    ASSERT_EQ(platform::GetControlType(replaced), platform::ControlType::multiLineEdit);
    EXPECT_NE(replaced, old);
    // The old native box is destroyed, not left hidden.
    EXPECT_FALSE(platform::IsWindow(old));
    EXPECT_EQ(platform::GetParent(replaced), top);
    EXPECT_EQ(PlaceOf(kHistoryBoxUnit), geometry);
    EXPECT_TRUE(platform::IsWindowVisible(replaced));
    EXPECT_TRUE(platform::IsWindowEnabled(replaced));
    EXPECT_TRUE(platform::memory::HasVerticalScrollBar(replaced));
    EXPECT_EQ(platform::GetText(replaced), "first line");
    // The new box takes the old one's place in the stack of the parent's controls.
    EXPECT_EQ(StackingOrder(top), stacking);
    EXPECT_EQ(platform::GetFocus(), UnitNative(GetParam()));
    // The replacement's own events (focus moving to the new box) run no handler, and the hold
    // is gone when the write returns.
    EXPECT_TRUE(support::HandlerLog().empty());
    // No event hold is left over once the write has returned.
    EXPECT_EQ(app::EventHoldCount(), 0);
    EXPECT_EQ(ReadProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine).AsInteger(), 1);
    EXPECT_EQ(
        ReadProperty(Ref(kHistoryBoxUnit), EditBoxProperty::content).AsText().View(), "first line");
}

// The name generator gives the two instances readable suffixes in place of the parameter's number.
INSTANTIATE_TEST_SUITE_P(MultiLine, FirstSwitchTest,
    testing::Values(kHistoryBoxUnit, kInputBoxUnit),
    [](const testing::TestParamInfo<std::size_t>& info) {
        return info.param == kHistoryBoxUnit ? std::string("FocusOnTheBox")
                                             : std::string("FocusElsewhere");
    });

// Unlike an equal write, the first switch runs the waiting click inside the write. It runs before
// the native box is replaced, as `sawOldBox` shows.
TEST_F(PropertyTest, ClickWaitingAtTheFirstSwitchRunsInsideTheWrite)
{
    Load();
    const platform::WindowId old = UnitNative(kHistoryBoxUnit);
    bool sawOldBox = false;
    // The handler records whether the history box was still the old native box when the click ran.
    support::React(kSendButtonUnit, EventNumber::clicked, [&](const app::EventArguments&) {
        sawOldBox = UnitNative(kHistoryBoxUnit) == old;
        return app::HandlerResult();
    });
    support::PostClick(UnitNative(kSendButtonUnit));

    WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine, true);

    EXPECT_EQ(CallsOf(kSendButtonUnit, EventNumber::clicked), 1u);
    EXPECT_TRUE(sawOldBox);
    EXPECT_NE(UnitNative(kHistoryBoxUnit), old);
    // An empty handler takes the place of this one, whose lambda refers to locals of this test.
    support::React(kSendButtonUnit, EventNumber::clicked, {});
}

// Our choice where either would do: what the user typed into the single-line box is not lost
// when it becomes multi-line, although nobody read the content since.
TEST_F(PropertyTest, TypedTextSurvivesTheSwitch)
{
    Load();
    // The text reaches only the native box. No content was written or read through the service.
    support::Type(UnitNative(kHistoryBoxUnit), "typed text");

    WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::multiLine, true);

    const platform::WindowId replaced = UnitNative(kHistoryBoxUnit);
    ASSERT_EQ(platform::GetControlType(replaced), platform::ControlType::multiLineEdit);
    EXPECT_EQ(platform::GetText(replaced), "typed text");
    EXPECT_EQ(
        ReadProperty(Ref(kHistoryBoxUnit), EditBoxProperty::content).AsText().View(), "typed text");
}

// Caption and content need the loaded native window, unlike positions, which are stored. Each call
// must end the process through the fatal report.
TEST_F(PropertyTest, KindPropertiesOfAClosedWindowAreFatal)
{
    Load();
    CloseWindow();
    // The block runs in a child process. Accepting the report lets the child exit with the
    // report's exit code, and the pattern must match the report's text.
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            ReadProperty(Ref(kWindowUnit), WindowProperty::caption);
        },
        testing::ExitedWithCode(support::kFatalReportExitCode), "text=.*指定窗口尚未载入");
    EXPECT_EXIT(
        {
            support::AcceptFatalReportWhenShown();
            WriteProperty(Ref(kHistoryBoxUnit), EditBoxProperty::content, std::string_view());
        },
        testing::ExitedWithCode(support::kFatalReportExitCode), "text=.*指定窗口尚未载入");
}

TEST_F(PropertyTest, WindowNumberThatIsNotLoadedIsFatal)
{
    Load();
    // Each row is a window number that does not name the loaded window.
    struct Row
    {
        const char* name;
        std::uint32_t window;
    };
    const Row rows[] = {
        { "accepted, not loaded", support::kTestWindowNumber + 1 },
        { "no bits 24 to 27", support::kTestWindowNumber & 0xF0FFFFFF },
        { "no low 24 bits", support::kTestWindowNumber & 0xFF000000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The control number is a valid one, so the window number alone makes the reference fail.
        const app::ControlRef control { row.window, Ref(kWindowUnit).control };
        EXPECT_EXIT(
            {
                support::AcceptFatalReportWhenShown();
                ReadProperty(control, CommonProperty::left);
            },
            testing::ExitedWithCode(support::kFatalReportExitCode),
            "text=.*未载入欲访问窗口组件所在的窗口");
        // The write fails with the same report as the read.
        EXPECT_EXIT(
            {
                support::AcceptFatalReportWhenShown();
                WriteProperty(control, CommonProperty::left, 1);
            },
            testing::ExitedWithCode(support::kFatalReportExitCode),
            "text=.*未载入欲访问窗口组件所在的窗口");
    }
}

} // namespace
