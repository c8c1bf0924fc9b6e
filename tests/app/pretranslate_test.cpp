// What the window does with input before its controls see it: Tab and Shift+Tab, Esc, Enter, the
// key, character, mouse and wheel events with their arguments, the consume rule, and the focus
// it gives back when it is activated again.
#include "app/loaded_windows.h"
#include "app/pretranslate.h"
#include "platform/focus.h"
#include "platform/qt/detail/line_box.h"
#include "platform/window.h"
#include "tests/support/qt_input.h"
#include "tests/support/test_definitions.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

namespace {

using app::EventNumber;
using support::CallsOf;
using support::ChatShapedWindow;
using support::React;
using support::TestWindow;
using support::UnitNative;
using support::UnitWidget;
using Arguments = std::vector<std::int32_t>;

// Returned by FocusedUnit when no unit of the test window has the focus; it lies above every unit
// index these windows use, so it never matches a real unit.
constexpr std::size_t kNoUnit = 99;
// Two buttons beyond the chat window's units, for tab orders it does not have.
constexpr std::size_t kExtraButtonA = 8;
// AddUnit appends, so these two values must equal the indices that the two AddUnit calls in the
// tab-order test produce, in the same order.
constexpr std::size_t kExtraButtonB = 9;

// Builds and shows the window with the focus in `unit`, and forgets what happened so far.
void ShowWithFocusIn(TestWindow definition, std::size_t unit)
{
    // Requested before InitAndLoad so that the new window starts with the focus in the given unit;
    // a failed ASSERT here only leaves this helper, which is why every caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    support::FocusWhenCreated(unit);
    support::InitAndLoad(std::move(definition));
    ASSERT_TRUE(support::WaitUntilActive(UnitWidget(support::kWindowUnit)));
    // Checks the start state the tests rely on: Walk and the Enter cases take their first step
    // from this focus.
    ASSERT_EQ(support::FocusedWidget(), UnitWidget(unit));
    // Clearing the log last means events from creating, showing and focusing the window are not
    // counted by CallsOf in the test body.
    support::HandlerLog().clear();
}

std::size_t FocusedUnit()
{
    // The window is looked up afresh on each call, so when it is closed or was never loaded the
    // loop does not run and kNoUnit comes back.
    const app::LoadedWindow* window = app::FindLoadedWindow(support::kTestWindowNumber);
    for (std::size_t unit = 0; window && unit < window->controls.size(); ++unit) {
        // The null check keeps a missing focus from matching any unit; the first unit whose widget
        // has the focus wins.
        if (support::FocusedWidget() && UnitWidget(unit) == support::FocusedWidget())
            return unit;
    }
    return kNoUnit;
}

// The units that get the focus when the key is pressed `count` times.
std::vector<std::size_t> Walk(Qt::Key key, Qt::KeyboardModifiers modifiers, int count)
{
    std::vector<std::size_t> visited;
    for (int step = 0; step < count; ++step) {
        // Each press goes to whatever has the focus now, so the walk continues from where the
        // previous step left it; for example, five Tabs from the input box in the chat window end
        // back in the input box.
        QTest::keyClick(support::FocusedWidget(), key, modifiers);
        // kNoUnit is recorded for a step whose focus left the window's units.
        visited.push_back(FocusedUnit());
    }
    return visited;
}

bool AnyKeyPressedWithCode(std::int32_t keyCode)
{
    // Searches the log of every unit, not just the focused one; the first argument of a keyPressed
    // call is its key code.
    for (const support::HandlerCall& call : support::HandlerLog()) {
        if (call.event == EventNumber::keyPressed && !call.arguments.empty()
            && call.arguments[0] == keyCode)
            return true;
    }
    return false;
}

TEST(TabKeys, TabAndShiftTabWalkTheCycleInReverseDefinitionOrderWithoutKeyEvents)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), support::kInputBoxUnit));
    using std::size_t;
    // With every tab stop at key 0, the cycle is the reverse of definition order, so Tab from the
    // input box reaches the send button first and comes back after five presses; Shift+Tab walks
    // the same ring the other way.
    EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier, 5),
        (std::vector<size_t> { support::kSendButtonUnit, support::kClearButtonUnit,
            support::kHistoryBoxUnit, support::kShakeButtonUnit, support::kInputBoxUnit }));
    EXPECT_EQ(Walk(Qt::Key_Backtab, Qt::ShiftModifier, 5),
        (std::vector<size_t> { support::kShakeButtonUnit, support::kHistoryBoxUnit,
            support::kClearButtonUnit, support::kSendButtonUnit, support::kInputBoxUnit }));
    // Shift with the plain Tab key, as some keyboards report it.
    EXPECT_EQ(Walk(Qt::Key_Tab, Qt::ShiftModifier, 1),
        (std::vector<size_t> { support::kShakeButtonUnit }));
    // None of the eleven Tab presses reached a keyPressed handler as key code 9.
    EXPECT_FALSE(AnyKeyPressedWithCode(9));
    // Focus changes are events of the controls.
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::lostFocus).size(), 3u);
    // The send button gets the focus twice: at the first step of the forward walk and at the
    // fourth step of the backward walk.
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::gotFocus).size(), 2u);
}

TEST(TabKeys, TheCycleFollowsTheKeysAndSkipsWhatCannotTakeTheFocus)
{
    TestWindow definition = ChatShapedWindow();
    // Hidden and disabled units drop out of the cycle, and so does the history box because tabStop
    // is off, so its key of -5, which would otherwise put it first, is ignored.
    definition.Unit(support::kClearButtonUnit).unit.visible = false;
    definition.Unit(support::kSendButtonUnit).unit.disabled = true;
    definition.Unit(support::kHistoryBoxUnit).unit.tabStop = false;
    definition.Unit(support::kHistoryBoxUnit).unit.tabOrderKey = -5;
    definition.Unit(support::kInputBoxUnit).unit.tabOrderKey = 1;
    definition.Unit(support::kShakeButtonUnit).unit.tabOrderKey = 2;
    // The two appended buttons become kExtraButtonA with key 1 and kExtraButtonB with key -1.
    support::AddUnit(definition, app::ControlKind::Button, 0x16010100, 100, 150, 40, 20)
        .unit.tabOrderKey
        = 1;
    support::AddUnit(definition, app::ControlKind::Button, 0x16010101, 150, 150, 40, 20)
        .unit.tabOrderKey
        = -1;
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(std::move(definition), support::kInputBoxUnit));
    // Keys -1, 1, 1, 2; of the two with key 1 the later in definition order comes first.
    EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier, 4),
        (std::vector<std::size_t> {
            support::kShakeButtonUnit, kExtraButtonB, kExtraButtonA, support::kInputBoxUnit }));
    // Backward from the input box retraces the cycle B, A, input, shake the other way: A, then B,
    // then it wraps to shake and returns to the input box.
    EXPECT_EQ(Walk(Qt::Key_Backtab, Qt::ShiftModifier, 4),
        (std::vector<std::size_t> {
            kExtraButtonA, kExtraButtonB, support::kShakeButtonUnit, support::kInputBoxUnit }));
}

TEST(TabKeys, TabFromAControlOutsideTheCycleGoesToItsFirst)
{
    TestWindow definition = ChatShapedWindow();
    definition.Unit(support::kHistoryBoxUnit).unit.tabStop = false;
    // The history box is focused although it is not a tab stop, so the walk starts from a control
    // outside the cycle.
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(std::move(definition), support::kHistoryBoxUnit));
    // The shake button is first in the cycle, being the last defined of the remaining key-0 stops,
    // so one Tab lands on it.
    EXPECT_EQ(Walk(Qt::Key_Tab, Qt::NoModifier, 1),
        (std::vector<std::size_t> { support::kShakeButtonUnit }));
}

TEST(EscKey, WithCtrlShiftOrAltEscIsAnOrdinaryKey)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), support::kInputBoxUnit));
    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        // Shift state bits used throughout the file: Ctrl 1, Shift 2 and Alt 4, added together, so
        // Ctrl+Alt gives 5.
        std::int32_t shiftState;
    } rows[] = {
        { "Shift", Qt::ShiftModifier, 2 },
        { "Ctrl", Qt::ControlModifier, 1 },
        { "Alt", Qt::AltModifier, 4 },
        { "Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier, 5 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row so that back() and empty() see only this row's key.
        support::HandlerLog().clear();
        QTest::keyClick(UnitWidget(support::kInputBoxUnit), Qt::Key_Escape, row.modifiers);
        // With any of these modifiers, Esc neither hides the window nor starts a close query, and
        // it reaches the input box's keyPressed handler as code 27.
        EXPECT_TRUE(platform::IsWindowVisible(UnitNative(support::kWindowUnit)));
        EXPECT_TRUE(CallsOf(support::kWindowUnit, EventNumber::closeQueryFirst).empty());
        EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyPressed).back(),
            (Arguments { 27, row.shiftState }));
    }
}

TEST(EscKey, WithEscClosesOffEscReachesTheControl)
{
    TestWindow definition = ChatShapedWindow();
    // An escCloses of 0 turns off Esc's window role, so a plain Esc with no modifiers is delivered
    // exactly once as {27, 0}.
    definition.Unit(support::kWindowUnit).Set(app::WindowProperty::escCloses, 0);
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(std::move(definition), support::kInputBoxUnit));
    QTest::keyClick(UnitWidget(support::kInputBoxUnit), Qt::Key_Escape);
    EXPECT_TRUE(platform::IsWindowVisible(UnitNative(support::kWindowUnit)));
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyPressed),
        (std::vector<Arguments> { { 27, 0 } }));
}

TEST(AltF4Key, ClosesTheWindowFromAnyControlAsTheCloseBoxDoes)
{
    const struct
    {
        const char* name;
        std::size_t focus;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {
        { "Alt+F4 in the input box", support::kInputBoxUnit, Qt::AltModifier },
        { "Alt+Shift+F4 in the history box", support::kHistoryBoxUnit,
            Qt::AltModifier | Qt::ShiftModifier },
        { "Alt+F4 on a button", support::kSendButtonUnit, Qt::AltModifier },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The window is rebuilt for each row because the previous row's Alt+F4 destroyed it.
        ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), row.focus));
        // The handle is taken before the key press so that it can still be checked once the window
        // is gone.
        const platform::NativeHandle window = UnitNative(support::kWindowUnit);
        QTest::keyClick(UnitWidget(row.focus), Qt::Key_F4, row.modifiers);
        // Exactly one close query is raised before the native window is destroyed; the second row
        // shows that Shift held along with Alt still counts.
        EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::closeQueryFirst).size(), 1u);
        EXPECT_FALSE(platform::IsWindow(window));
    }
}

TEST(AltF4Key, WithoutAltOrWithCtrlOrConsumedF4IsAnOrdinaryKey)
{
    // The window is built once, because none of these rows closes it, so the same window serves
    // them all.
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), support::kInputBoxUnit));
    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
    } rows[] = {
        { "F4", Qt::NoModifier, false },
        { "Shift+F4", Qt::ShiftModifier, false },
        { "Ctrl+Alt+F4", Qt::ControlModifier | Qt::AltModifier, false },
        { "Alt+F4 that the key handler consumes", Qt::AltModifier, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::HandlerLog().clear();
        // An empty HandlerResult lets the key go on and {0} consumes it; in the last row,
        // consuming it stops Alt+F4 from closing the window even though Alt is held.
        React(support::kInputBoxUnit, EventNumber::keyPressed, [&](const app::EventArguments&) {
            return row.consumed ? app::HandlerResult { 0 } : app::HandlerResult {};
        });
        QTest::keyClick(UnitWidget(support::kInputBoxUnit), Qt::Key_F4, row.modifiers);
        EXPECT_TRUE(platform::IsWindowVisible(UnitNative(support::kWindowUnit)));
        EXPECT_TRUE(CallsOf(support::kWindowUnit, EventNumber::closeQueryFirst).empty());
        // In every row the F4 itself still reached the keyPressed handler.
        EXPECT_TRUE(AnyKeyPressedWithCode(0x73)); // F4
    }
    // A null handler removes the reaction, as the InputFocused tests below show when keys go
    // through again after it.
    React(support::kInputBoxUnit, EventNumber::keyPressed, nullptr);
}

class InputFocused : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every InputFocused test starts with the chat window shown, the input box focused and an
        // empty log.
        ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), support::kInputBoxUnit));
        // The input box's widget is used as the line box type so that its text() can be read and
        // key events sent to it directly.
        input = dynamic_cast<platform::detail::LineBox*>(UnitWidget(support::kInputBoxUnit));
    }

    platform::detail::LineBox* input = nullptr;
};

TEST_F(InputFocused, KeyEventsCarryTheNormalisedKeyCodeAndTheShiftState)
{
    const struct
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The normalised code: a letter arrives as its upper-case character whether or not Shift
        // is held, keypad digits as the plain digits, and keypad Enter as 13 like Return; the
        // keypad minus, point and slash arrive as 189, 190 and 191.
        std::int32_t keyCode;
        // A modifier key's own bit is left out, so the Ctrl key with Ctrl down gives 0 while the
        // Shift key with Shift and Ctrl down gives 1.
        std::int32_t shiftState;
    } rows[] = {
        { "letter", Qt::Key_A, Qt::NoModifier, 'A', 0 },
        { "Shift+letter", Qt::Key_A, Qt::ShiftModifier, 'A', 2 },
        { "keypad 0", Qt::Key_0, Qt::KeypadModifier, '0', 0 },
        { "Ctrl+keypad 5", Qt::Key_5, Qt::KeypadModifier | Qt::ControlModifier, '5', 1 },
        { "keypad 9", Qt::Key_9, Qt::KeypadModifier, '9', 0 },
        { "keypad minus", Qt::Key_Minus, Qt::KeypadModifier, 189, 0 },
        { "keypad point", Qt::Key_Period, Qt::KeypadModifier, 190, 0 },
        { "keypad slash", Qt::Key_Slash, Qt::KeypadModifier, 191, 0 },
        { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, 0 },
        { "Alt+Enter", Qt::Key_Return, Qt::AltModifier, 13, 4 },
        { "Ctrl+Shift+Alt+F5", Qt::Key_F5,
            Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 0x74, 7 },
        { "Ctrl key with Ctrl down", Qt::Key_Control, Qt::ControlModifier, 17, 0 },
        { "Shift key with Shift and Ctrl down", Qt::Key_Shift,
            Qt::ShiftModifier | Qt::ControlModifier, 16, 1 },
        { "Alt key with Alt down", Qt::Key_Alt, Qt::AltModifier, 18, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::HandlerLog().clear();
        // Press and release are sent separately, and each must produce exactly one event carrying
        // the same two arguments.
        support::SendKey(input, true, row.key, row.modifiers);
        support::SendKey(input, false, row.key, row.modifiers);
        const Arguments expected { row.keyCode, row.shiftState };
        EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyPressed),
            std::vector<Arguments> { expected });
        EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyReleased),
            std::vector<Arguments> { expected });
    }
}

TEST_F(InputFocused, AKeyPressedResultOf0ConsumesTheKey)
{
    // Captured by reference, so changing answer below changes what the handler returns for later
    // keys.
    std::int32_t answer = 0;
    React(support::kInputBoxUnit, EventNumber::keyPressed,
        [&](const app::EventArguments&) { return app::HandlerResult { answer }; });
    QTest::keyClicks(input, "xy");
    // Both keys were consumed: nothing reached the line box and no character event followed, yet
    // each still got its keyPressed.
    EXPECT_EQ(input->text(), "");
    EXPECT_TRUE(CallsOf(support::kInputBoxUnit, EventNumber::character).empty());
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::keyPressed).size(), 2u);
    // Any other result lets the key go on.
    answer = 1;
    QTest::keyClicks(input, "z");
    EXPECT_EQ(input->text(), "z");
    React(support::kInputBoxUnit, EventNumber::keyPressed, nullptr);
    QTest::keyClicks(input, "w");
    // With the handler removed, the key also goes through and is appended after the earlier z.
    EXPECT_EQ(input->text(), "zw");
}

TEST_F(InputFocused, TheCharacterEventReplacesOrConsumesTheTypedCharacter)
{
    React(support::kInputBoxUnit, EventNumber::character, [](const app::EventArguments& arguments) {
        // values[0] is the typed character: 'a' is replaced by 'b', 'c' is consumed with 0, 'e' is
        // replaced by a character outside ASCII, and 'd' falls to the empty result, which leaves
        // it unchanged.
        switch (arguments.values[0]) {
        case 'a':
            return app::HandlerResult { 'b' };
        case 'c':
            return app::HandlerResult { 0 };
        case 'e':
            return app::HandlerResult { 0x4F60 }; // 你
        default:
            return app::HandlerResult {};
        }
    });
    QTest::keyClicks(input, "acde");
    EXPECT_EQ(input->text(), QString::fromUtf8("bd你"));
    // The log keeps the characters as typed, not their replacements, and the consumed 'c' is
    // logged too.
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::character),
        (std::vector<Arguments> { { 'a' }, { 'c' }, { 'd' }, { 'e' } }));
    // A character beyond ASCII arrives as its code.
    support::HandlerLog().clear();
    // Sent as a key with no known key code but with text, so the character comes from the event's
    // text.
    support::SendKey(input, true, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("好"));
    EXPECT_EQ(CallsOf(support::kInputBoxUnit, EventNumber::character),
        (std::vector<Arguments> { { 0x597D } }));
    // The unanswered character is appended unchanged after the earlier replacements.
    EXPECT_EQ(input->text(), QString::fromUtf8("bd你好"));
}

TEST_F(InputFocused, MouseEventsCarryTheUnitsClientCoordinatesAndTheShiftState)
{
    // Ctrl and Shift give a shift state of 1 + 2 = 3; x and y are the point within the send button
    // itself.
    QTest::mouseClick(UnitWidget(support::kSendButtonUnit), Qt::LeftButton,
        Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 7));
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::leftButtonDown),
        (std::vector<Arguments> { { 5, 7, 3 } }));
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::leftButtonUp),
        (std::vector<Arguments> { { 5, 7, 3 } }));
    // The press and release on the button also count as one clicked event.
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::clicked).size(), 1u);

    // Inside the group box, coordinates are the label's own.
    QTest::mouseClick(
        UnitWidget(support::kLabelUnit), Qt::RightButton, Qt::AltModifier, QPoint(3, 4));
    // Alt alone gives a shift state of 4; right-button events are logged apart from left-button
    // ones.
    EXPECT_EQ(CallsOf(support::kLabelUnit, EventNumber::rightButtonDown),
        (std::vector<Arguments> { { 3, 4, 4 } }));
    EXPECT_EQ(CallsOf(support::kLabelUnit, EventNumber::rightButtonUp),
        (std::vector<Arguments> { { 3, 4, 4 } }));

    QTest::mouseDClick(
        UnitWidget(support::kHistoryBoxUnit), Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    // The double click is logged as its own leftDoubleClick event with the same three arguments.
    EXPECT_EQ(CallsOf(support::kHistoryBoxUnit, EventNumber::leftDoubleClick),
        (std::vector<Arguments> { { 20, 30, 0 } }));

    // Coordinates left of or above the unit (the mouse held outside it) are taken as unsigned.
    support::MoveMouse(UnitWidget(support::kWindowUnit), QPoint(-3, 4));
    // The -3 is taken modulo 65536, so 65536 - 3 = 65533, while the y of 4 and the shift state of
    // 0 pass unchanged.
    EXPECT_EQ(
        CallsOf(support::kWindowUnit, EventNumber::mouseMoved).back(), (Arguments { 65533, 4, 0 }));
}

TEST_F(InputFocused, AMouseEventResultOf0KeepsTheInputFromTheControl)
{
    // Returning 0 from leftButtonDown keeps the press from the button, so no clicked event
    // follows.
    React(support::kSendButtonUnit, EventNumber::leftButtonDown,
        [](const app::EventArguments&) { return app::HandlerResult { 0 }; });
    QTest::mouseClick(UnitWidget(support::kSendButtonUnit), Qt::LeftButton);
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::leftButtonDown).size(), 1u);
    EXPECT_TRUE(CallsOf(support::kSendButtonUnit, EventNumber::clicked).empty());
    // Another result lets it through.
    React(support::kSendButtonUnit, EventNumber::leftButtonDown,
        [](const app::EventArguments&) { return app::HandlerResult { 1 }; });
    QTest::mouseClick(UnitWidget(support::kSendButtonUnit), Qt::LeftButton);
    // The log was not cleared, so this single clicked call comes from the second click.
    EXPECT_EQ(CallsOf(support::kSendButtonUnit, EventNumber::clicked).size(), 1u);
}

TEST_F(InputFocused, TheWheelCountsWholeNotchesTowardZero)
{
    const struct
    {
        const char* name;
        // Each 120 of delta makes one notch, and the quotient is truncated toward zero: -300 / 120
        // = -2.5 gives -2, and 100 / 120 gives 0, which is still reported as an event.
        int delta;
        Qt::KeyboardModifiers modifiers;
        // The number of notches followed by the shift state.
        Arguments expected;
    } rows[] = {
        { "one notch away", 120, Qt::NoModifier, { 1, 0 } },
        { "two notches towards the user", -240, Qt::NoModifier, { -2, 0 } },
        { "less than a notch", 100, Qt::NoModifier, { 0, 0 } },
        { "two and a half notches back", -300, Qt::ControlModifier, { -2, 1 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        support::HandlerLog().clear();
        support::TurnWheel(
            UnitWidget(support::kHistoryBoxUnit), QPoint(10, 10), row.delta, row.modifiers);
        EXPECT_EQ(CallsOf(support::kHistoryBoxUnit, EventNumber::wheel),
            std::vector<Arguments> { row.expected });
    }
}

// One Enter case: how to change the chat window, where the focus starts, which key is sent and
// what must follow.
struct EnterCase
{
    const char* name;
    // Changes the definition before it is shown; a lambda that does nothing keeps the plain chat
    // window.
    std::function<void(TestWindow&)> shape;
    std::size_t focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The button that must get exactly one clicked event; when empty, none of the three buttons
    // may be clicked.
    std::optional<std::size_t> clicked;
    // When empty, no keyPressed with code 13 may appear anywhere in the log.
    std::optional<Arguments> keyPressed; // on the focused control
    // Where the focus must be afterwards; focusedTextAfter is that unit's text, such as the send
    // button's caption or the input box's content.
    std::size_t focusAfter;
    std::string focusedTextAfter;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const EnterCase& row, std::ostream* out)
{
    *out << row.name;
}

void MakeDefault(TestWindow& window, std::size_t unit)
{
    // Gives the button a buttonType of 1, the setting these cases treat as a default button.
    window.Unit(unit).Set(app::ButtonProperty::buttonType, 1);
}

// Each entry's name becomes part of its test's name, so names must stay unique and use only
// letters and digits.
const EnterCase kEnterCases[] = {
    { "PlainEnterIsAnOrdinaryKey", [](TestWindow&) {}, support::kInputBoxUnit, Qt::Key_Return,
        Qt::NoModifier, std::nullopt, Arguments { 13, 0 }, support::kInputBoxUnit, "" },
    { "TheDefaultButtonIsClicked", [](TestWindow& w) { MakeDefault(w, support::kSendButtonUnit); },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, support::kSendButtonUnit,
        std::nullopt, support::kInputBoxUnit, "" },
    { "KeypadEnterClicksTheDefaultButtonToo",
        [](TestWindow& w) { MakeDefault(w, support::kSendButtonUnit); }, support::kInputBoxUnit,
        Qt::Key_Enter, Qt::KeypadModifier, support::kSendButtonUnit, std::nullopt,
        support::kInputBoxUnit, "" },
    { "TheFocusedDefaultButtonComesFirst",
        [](TestWindow& w) {
            // Both buttons are default buttons, and the focus on the send button decides which is
            // clicked, whatever the definition order.
            MakeDefault(w, support::kClearButtonUnit);
            MakeDefault(w, support::kSendButtonUnit);
        },
        support::kSendButtonUnit, Qt::Key_Return, Qt::NoModifier, support::kSendButtonUnit,
        std::nullopt, support::kSendButtonUnit, "Send" },
    { "OtherwiseTheFirstDefaultButtonInDefinitionOrder",
        [](TestWindow& w) {
            // The order of these calls does not matter: the clear button is clicked because it
            // comes before the send button in the window's definition.
            MakeDefault(w, support::kSendButtonUnit);
            MakeDefault(w, support::kClearButtonUnit);
        },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, support::kClearButtonUnit,
        std::nullopt, support::kInputBoxUnit, "" },
    { "ADisabledDefaultButtonIsPassedOver",
        [](TestWindow& w) {
            MakeDefault(w, support::kSendButtonUnit);
            // A disabled default button is not clicked and does not block Enter, which reaches the
            // input box as an ordinary key.
            w.Unit(support::kSendButtonUnit).unit.disabled = true;
        },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, std::nullopt, Arguments { 13, 0 },
        support::kInputBoxUnit, "" },
    { "CtrlEnterIsNotTheWindowsEnter",
        [](TestWindow& w) { MakeDefault(w, support::kSendButtonUnit); }, support::kInputBoxUnit,
        Qt::Key_Return, Qt::ControlModifier, std::nullopt, Arguments { 13, 1 },
        support::kInputBoxUnit, "" },
    { "EnterMovesFocusLikeTab",
        [](TestWindow& w) {
            // With enterMovesFocus set, Enter acts like Tab from the input box, which leads to the
            // send button, and it is not reported as a key.
            w.Unit(support::kWindowUnit).Set(app::WindowProperty::enterMovesFocus, 1);
        },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, std::nullopt, std::nullopt,
        support::kSendButtonUnit, "Send" },
    { "AMultiLineBoxKeepsEnterForItsLineBreak",
        [](TestWindow& w) {
            MakeDefault(w, support::kSendButtonUnit);
            // The multi-line box takes Enter itself as a line break, so its text becomes \r\n and
            // the default button is not clicked.
            w.Unit(support::kInputBoxUnit).Set(app::EditBoxProperty::multiLine, 1);
        },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, std::nullopt, Arguments { 13, 0 },
        support::kInputBoxUnit, "\r\n" },
    { "AReadOnlyMultiLineBoxDoesNotKeepEnter",
        [](TestWindow& w) {
            MakeDefault(w, support::kSendButtonUnit);
            w.Unit(support::kInputBoxUnit).Set(app::EditBoxProperty::multiLine, 1);
            // With an inputMode of 1 together with multiLine, the box leaves Enter alone, so the
            // default button is clicked and the box stays empty.
            w.Unit(support::kInputBoxUnit).Set(app::EditBoxProperty::inputMode, 1);
        },
        support::kInputBoxUnit, Qt::Key_Return, Qt::NoModifier, support::kSendButtonUnit,
        std::nullopt, support::kInputBoxUnit, "" },
};

class EnterKey : public testing::TestWithParam<EnterCase>
{
};

TEST_P(EnterKey, TakesTheWindowsEnterOrPassesItOn)
{
    const EnterCase& row = GetParam();
    TestWindow definition = ChatShapedWindow();
    row.shape(definition);
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(std::move(definition), row.focus));

    // The key goes to the focused widget, as a real key press would.
    QTest::keyClick(support::FocusedWidget(), row.key, row.modifiers);

    for (const std::size_t button :
        { support::kClearButtonUnit, support::kSendButtonUnit, support::kShakeButtonUnit }) {
        SCOPED_TRACE(button);
        // row.clicked == button is false for an empty optional, so when no click is expected every
        // button must show 0.
        EXPECT_EQ(CallsOf(button, EventNumber::clicked).size(), row.clicked == button ? 1u : 0u);
    }
    // Read from the unit where the focus started, even if the case moves the focus away.
    const auto keyPressed = CallsOf(row.focus, EventNumber::keyPressed);
    if (row.keyPressed) {
        ASSERT_FALSE(keyPressed.empty());
        EXPECT_EQ(keyPressed.back(), *row.keyPressed);
    } else {
        // Checks every unit, so the Enter must not have turned into a key event anywhere.
        EXPECT_FALSE(AnyKeyPressedWithCode(13));
    }
    EXPECT_EQ(FocusedUnit(), row.focusAfter);
    EXPECT_EQ(platform::GetText(UnitNative(row.focusAfter)), row.focusedTextAfter);
}

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, EnterKey, testing::ValuesIn(kEnterCases),
    [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

TEST(WindowFocus, ActivatedAgainTheWindowGivesTheFocusBackToWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithFocusIn(ChatShapedWindow(), support::kInputBoxUnit));
    // One Tab moves the focus from the input box to the send button, so the focus to restore
    // differs from the one set at creation.
    QTest::keyClick(support::FocusedWidget(), Qt::Key_Tab);
    ASSERT_EQ(FocusedUnit(), support::kSendButtonUnit);

    // A separate top-level widget takes the activation away; it is destroyed when the test ends.
    QWidget other;
    other.setGeometry(0, 0, 60, 40);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(support::WaitUntilActive(&other));
    EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::deactivated).size(), 1u);

    // Cleared so that only the events of the reactivation are counted.
    support::HandlerLog().clear();
    UnitWidget(support::kWindowUnit)->activateWindow();
    ASSERT_TRUE(support::WaitUntilActive(UnitWidget(support::kWindowUnit)));
    // The focus returns to the send button, the last focused unit, rather than to the input box
    // where it began; activation and the window's gotFocus each come once.
    EXPECT_EQ(FocusedUnit(), support::kSendButtonUnit);
    EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::activated).size(), 1u);
    EXPECT_EQ(CallsOf(support::kWindowUnit, EventNumber::gotFocus).size(), 1u);
}

TEST(WindowFocus, AWindowActivatedWithoutAFocusedControlGivesTheFocusToTheFirstOfItsTabOrder)
{
    // The send button comes first by its key, though the toolkit would pick the history box.
    TestWindow definition = ChatShapedWindow();
    definition.Unit(support::kSendButtonUnit).unit.tabOrderKey = -1;
    // Loaded without FocusWhenCreated, so no unit is asked to take the focus and the window must
    // pick one when it is activated.
    support::InitAndLoad(std::move(definition));
    ASSERT_TRUE(support::WaitUntilActive(UnitWidget(support::kWindowUnit)));
    EXPECT_EQ(FocusedUnit(), support::kSendButtonUnit);
}

} // namespace
