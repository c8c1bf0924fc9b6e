// What the platform interface promises, held against every backend alike: the same table of cases
// runs on the in-memory, the Qt and the Win32 backend (probe.h gives each its way of watching and
// acting as the user).
#include "platform/controls.h"
#include "platform/edit_control.h"
#include "platform/focus.h"
#include "platform/frame_hooks.h"
#include "platform/gbk.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "tests/contract/probe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::ControlType;
using platform::WindowId;

// Test texts are converted through the platform's own Utf16ToGbk, so they are written as UTF-16
// literals and compared as GBK bytes.
std::string Gbk(std::u16string_view text)
{
    return platform::Utf16ToGbk(text);
}

// The frame hooks write into this state and the tests steer it. events logs destroying, destroyed
// and activated in the order they happen, and keyDowns keeps each key-down seen by preTranslate.
// The three switches make the hooks destroy the window again, consume key-downs, or give focus on
// activation.
struct Recorder
{
    std::vector<std::string> events;
    std::vector<platform::Message> keyDowns;
    bool destroyAgainWhileDestroying = false;
    bool consumeKeyDowns = false;
    WindowId focusOnActivation = WindowId::none;
};
// The hook lambdas capture nothing, so they reach the recorder through this global; SetUp resets
// it before each test.
Recorder g_recorder;

class Contract : public testing::Test
{
protected:
    // The probe starts the backend first, and the recorder is cleared before any hook can fire, so
    // each test sees only its own events.
    void SetUp() override
    {
        probe::Start();
        g_recorder = {};
        platform::FrameHooks hooks;
        // Only key-downs are recorded. Every other message gets the default result, and key-downs
        // get it too unless consumeKeyDowns asks for consume.
        hooks.preTranslate = [](const platform::Message& message) {
            if (message.kind != platform::MessageKind::keyDown)
                return platform::PreTranslationResult {};
            g_recorder.keyDowns.push_back(message);
            return g_recorder.consumeKeyDowns
                ? platform::PreTranslationResult { platform::PreTranslation::consume, 0 }
                : platform::PreTranslationResult {};
        };
        // When destroyAgainWhileDestroying is set, this hook destroys the same window again from
        // inside its own destruction. The destruction test expects that call to produce no second
        // announcement.
        hooks.destroying = [](WindowId window) {
            g_recorder.events.push_back("destroying");
            if (g_recorder.destroyAgainWhileDestroying)
                platform::DestroyWindow(window);
        };
        hooks.destroyed = [](WindowId) { g_recorder.events.push_back("destroyed"); };
        hooks.activated = [](WindowId) {
            g_recorder.events.push_back("activated");
            if (g_recorder.focusOnActivation != WindowId::none)
                platform::SetFocus(g_recorder.focusOnActivation);
        };
        platform::SetFrameHooks(hooks);
        m_window = platform::CreateTopLevelWindow({ "", {}, { 100, 100, 475, 445 } });
        // A failed creation stops the test here, with the backend's name in the message.
        ASSERT_NE(m_window, WindowId::none) << probe::Name();
    }

    // The window is destroyed before the hooks are cleared, so destroying and destroyed still
    // reach the recorder. Settle then lets the backend finish pending work before the next test
    // starts. When a test has already destroyed the window, this second call must add nothing, as
    // the destruction test itself checks.
    void TearDown() override
    {
        platform::DestroyWindow(m_window);
        platform::SetFrameHooks({});
        probe::Settle();
    }

    // Every control goes into the test window at the same rectangle, and number becomes its
    // command number, 100 unless given.
    WindowId Control(ControlType type, std::string_view text = {}, std::int32_t number = 100)
    {
        platform::ControlCreation creation;
        creation.type = type;
        creation.parent = m_window;
        creation.rect = { 10, 10, 300, 120 };
        creation.commandNumber = number;
        creation.text = text;
        return platform::CreateControl(creation);
    }

    WindowId m_window = WindowId::none;
};

TEST_F(Contract, ControlsAreMadeHiddenWithTheirTypeNumberAndContainer)
{
    const ControlType types[] = { ControlType::singleLineEdit, ControlType::multiLineEdit,
        ControlType::pushButton, ControlType::groupBox, ControlType::label };
    // number is pre-incremented, so the five controls get 2 to 6, each distinct from the default
    // 100. Controls start without the visible style, and the window stays hidden until it is
    // shown.
    std::int32_t number = 1;
    for (const ControlType type : types) {
        SCOPED_TRACE(static_cast<int>(type));
        const WindowId control = Control(type, "", ++number);
        ASSERT_NE(control, WindowId::none);
        EXPECT_TRUE(platform::IsWindow(control));
        EXPECT_EQ(platform::GetControlType(control), type);
        EXPECT_EQ(platform::GetCommandNumber(control), number);
        EXPECT_EQ(platform::GetParent(control), m_window);
        EXPECT_FALSE(platform::HasVisibleStyle(control));
        EXPECT_TRUE(platform::IsWindowEnabled(control));
    }
    EXPECT_TRUE(platform::IsWindow(m_window));
    EXPECT_EQ(platform::GetParent(m_window), WindowId::none);
    EXPECT_FALSE(platform::IsWindowVisible(m_window));
}

TEST_F(Contract, TextsComeBackAsTheyWentIn)
{
    // The rows include characters GBK cannot encode and private-use code points. Whatever bytes
    // the conversion gives for them must survive a round trip through the window title and every
    // control type.
    const struct
    {
        const char* name;
        std::string text;
    } texts[] = {
        { "empty", "" },
        { "ASCII", "hello, 123" },
        { "Chinese", Gbk(u"禾禾：你好") },
        { "characters GBK lacks", Gbk(u"\u0E01\u0E02 \U0001F600") },
        { "private-use characters with codes of their own", Gbk(u"\uE78D\uE816\uE864") },
    };
    const ControlType types[] = { ControlType::singleLineEdit, ControlType::multiLineEdit,
        ControlType::pushButton, ControlType::label };
    for (const auto& row : texts) {
        SCOPED_TRACE(row.name);
        platform::SetText(m_window, row.text);
        EXPECT_EQ(platform::GetText(m_window), row.text) << "title";
        for (const ControlType type : types) {
            SCOPED_TRACE(static_cast<int>(type));
            const WindowId control = Control(type, row.text);
            EXPECT_EQ(platform::GetText(control), row.text) << "as made";
            // Setting a different text first makes sure the second SetText really changes the
            // text, rather than matching what creation left behind.
            platform::SetText(control, "x");
            platform::SetText(control, row.text);
            EXPECT_EQ(platform::GetText(control), row.text) << "as set";
            platform::DestroyWindow(control);
        }
    }
}

// A lone LF and a lone CR each become CRLF, while an existing CRLF stays a single break. So
// "\r\r\n\n" is CR, CRLF, LF, which gives three CRLFs.
TEST_F(Contract, MultiLineBoxesGiveEveryLineBreakBackAsCrLf)
{
    const WindowId box = Control(ControlType::multiLineEdit);
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        { "a\r\nb\r\n", "a\r\nb\r\n" },
        { "a\nb\rc", "a\r\nb\r\nc" },
        { "\r\r\n\n", "\r\n\r\n\r\n" },
    };
    for (const auto& row : cases) {
        platform::SetText(box, row.in);
        EXPECT_EQ(platform::GetText(box), row.out);
    }
}

TEST_F(Contract, SelectionIsReplacedAndAppendingGoesToTheEnd)
{
    for (const ControlType type : { ControlType::singleLineEdit, ControlType::multiLineEdit }) {
        SCOPED_TRACE(static_cast<int>(type));
        const WindowId edit = Control(type, "hello world");
        EXPECT_EQ(platform::EditTextLength(edit), 11u);
        // Positions 6 to 11 select "world".
        platform::EditSetSelection(edit, 6, 11);
        platform::EditReplaceSelection(edit, "there");
        EXPECT_EQ(platform::GetText(edit), "hello there");
        // A position past the end means the end.
        platform::EditSetSelection(edit, 100, 200);
        platform::EditReplaceSelection(edit, "!");
        // Replacing the first five units, "hello", with two Chinese characters and a two-unit
        // emoji leaves 2 + 2 + 7 (" there!") = 11 units.
        platform::EditSetSelection(edit, 0, 5);
        platform::EditReplaceSelection(edit, Gbk(u"你好\U0001F600"));
        EXPECT_EQ(platform::GetText(edit), Gbk(u"你好\U0001F600 there!"));
        // Positions count UTF-16 units: the emoji takes two.
        EXPECT_EQ(platform::EditTextLength(edit), 11u);
        // An empty selection at the end turns the replacement into an append, the same pattern the
        // wrap test below uses.
        const std::size_t end = platform::EditTextLength(edit);
        platform::EditSetSelection(edit, end, end);
        platform::EditReplaceSelection(edit, "?");
        EXPECT_EQ(platform::GetText(edit), Gbk(u"你好\U0001F600 there!?"));
    }
}

// A run of 2048 unbroken characters turns word wrapping off, whether it is set at once or built
// from two appends, while 2047 does not. A no-break space, em space, vertical tab or Chinese
// character splits 1500 + 1500 into two runs below that length. Setting the whole text again
// brings word wrapping back, even after a 4096 run.
TEST_F(Contract, TheMultiLineBoxWrapsAtWordsUntilALongUnbrokenRun)
{
    const std::string run1500(1500, 'x');
    const struct Step
    {
        bool whole;
        std::string text;
    } ordinary { true, "a message of ordinary words, sent again and again\r\n" };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        bool wrapsAtWords;
    } cases[] = {
        { "ordinary words", { ordinary, { false, "more words\r\n" } }, true },
        { "a long run set as the whole text", { { true, std::string(2048, 'y') } }, false },
        { "one character short of a long run", { { true, std::string(2047, 'y') } }, true },
        { "a long run made of two appends",
            { { true, "header\r\n" }, { false, std::string(1024, 'z') },
                { false, std::string(1024, 'z') } },
            false },
        { "a no-break space breaks the run",
            { { true, "" }, { false, run1500 + Gbk(u"\u00A0") + run1500 } }, true },
        { "an em space breaks the run", { { true, run1500 + Gbk(u"\u2003") + run1500 } }, true },
        { "a vertical tab breaks the run", { { true, run1500 + "\v" + run1500 } }, true },
        { "Chinese characters break the run",
            { { true, "" }, { false, run1500 + Gbk(u"你") + run1500 } }, true },
        { "setting the whole text takes word wrapping back",
            { { true, std::string(4096, 'y') }, ordinary }, true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const WindowId box = Control(ControlType::multiLineEdit);
        // A whole step sets the entire text; any other step appends at the end through an empty
        // selection.
        for (const Step& step : row.steps) {
            if (step.whole) {
                platform::SetText(box, step.text);
                continue;
            }
            const std::size_t end = platform::EditTextLength(box);
            platform::EditSetSelection(box, end, end);
            platform::EditReplaceSelection(box, step.text);
        }
        EXPECT_EQ(probe::WrapsAtWords(box), row.wrapsAtWords);
        platform::DestroyWindow(box);
    }
}

// The controls are shown without activating before the window is shown. Settle runs after each
// SetFocus so a backend that applies focus later has done so before it is checked. Going first,
// second, first also checks that focus can move back.
TEST_F(Contract, FocusGoesWhereItIsGivenInAShownWindow)
{
    const WindowId first = Control(ControlType::singleLineEdit);
    const WindowId second = Control(ControlType::multiLineEdit);
    platform::ShowWindow(first, platform::ShowMode::withoutActivating);
    platform::ShowWindow(second, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    probe::Settle();
    for (const WindowId target : { first, second, first }) {
        platform::SetFocus(target);
        probe::Settle();
        EXPECT_EQ(platform::GetFocus(), target);
        EXPECT_EQ(platform::GetWindowFocus(m_window), target);
    }
}

TEST_F(Contract, TheFocusTheActivatedHookGivesIsWhereActivationLeavesIt)
{
    // The frame alone decides where the focus goes when a window is activated: whatever the
    // backend or the window system remembers of a focus given while the window was hidden
    // must not win over the hook's choice.
    const WindowId first = Control(ControlType::singleLineEdit);
    const WindowId second = Control(ControlType::multiLineEdit);
    platform::ShowWindow(first, platform::ShowMode::withoutActivating);
    platform::ShowWindow(second, platform::ShowMode::withoutActivating);
    // This focus is given while the window is still hidden; the activated hook then asks for
    // second.
    platform::SetFocus(first);
    g_recorder.focusOnActivation = second;
    platform::ShowWindow(m_window, platform::ShowMode::show);
    probe::Settle();
    // This also confirms that the hook actually ran, so the focus result below comes from it.
    EXPECT_NE(std::find(g_recorder.events.begin(), g_recorder.events.end(), "activated"),
        g_recorder.events.end());
    EXPECT_EQ(platform::GetFocus(), second);
    EXPECT_EQ(platform::GetWindowFocus(m_window), second);
}

// The hook's second DestroyWindow during destroying must not announce again. The later call on the
// dead handle must add no events either, and destroying the window also takes its child control
// with it.
TEST_F(Contract, DestructionIsAnnouncedOnceAndTakesTheControlsWithIt)
{
    const WindowId control = Control(ControlType::pushButton);
    g_recorder.destroyAgainWhileDestroying = true;
    platform::DestroyWindow(m_window);
    EXPECT_FALSE(platform::IsWindow(m_window));
    EXPECT_FALSE(platform::IsWindow(control));
    EXPECT_EQ(g_recorder.events, (std::vector<std::string> { "destroying", "destroyed" }));
    platform::DestroyWindow(m_window);
    EXPECT_EQ(g_recorder.events.size(), 2u) << "a handle that is gone stays gone";
}

TEST_F(Contract, MessageBoxesAnswerWithTheButtonPressed)
{
    using A = platform::MessageBoxAnswer;
    // probe::AnswerNextMessageBox presses the given button on the next box. Each row checks that
    // this answer comes back unchanged, including when an icon flag is ORed into the style.
    const struct
    {
        std::uint32_t style;
        A answer;
    } cases[] = {
        { platform::kMessageBoxOk, A::ok },
        { platform::kMessageBoxOkCancel, A::cancel },
        { platform::kMessageBoxYesNo, A::yes },
        { platform::kMessageBoxYesNoCancel | platform::kMessageBoxIconQuestion, A::no },
        { platform::kMessageBoxAbortRetryIgnore, A::retry },
        { platform::kMessageBoxRetryCancel | platform::kMessageBoxIconStop, A::cancel },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.style);
        probe::AnswerNextMessageBox(row.answer);
        const A answer = platform::ShowMessageBox(
            { WindowId::none, Gbk(u"要继续吗？"), std::string_view("title"), row.style });
        EXPECT_EQ(answer, row.answer);
    }
}

TEST_F(Contract, AQuitRequestStaysPendingUntilTakenAndStopsThePumps)
{
    // With a quit pending, neither pump holds the test: WaitForMessages returns without waiting
    // out its 60000 timeout. The request survives both calls, and only TakeQuitRequest clears it,
    // returning its code 3 and then 0.
    platform::PostQuitRequest(3);
    EXPECT_TRUE(platform::IsQuitRequested());
    platform::ProcessPendingMessages();
    platform::WaitForMessages(60000);
    EXPECT_TRUE(platform::IsQuitRequested());
    EXPECT_EQ(platform::TakeQuitRequest(), 3);
    EXPECT_FALSE(platform::IsQuitRequested());
    EXPECT_EQ(platform::TakeQuitRequest(), 0);
}

TEST_F(Contract, HeldInputWaitsForAPumpThatHandlesIt)
{
    const WindowId edit = Control(ControlType::singleLineEdit);
    platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    probe::Settle();
    // Key-downs from setup are cleared so the checks below see only the queued press.
    g_recorder.keyDowns.clear();
    if (!probe::QueueKeyPress(edit, 'A'))
        GTEST_SKIP() << probe::Name() << ": no queued input of the window system here";
    // keepWaiting holds user input back, so this pump delivers nothing and the key press reaches
    // preTranslate only at the later Settle. A backend with no queued input of its window system
    // skips the test.
    platform::ProcessPendingMessages(platform::UserInput::keepWaiting);
    EXPECT_TRUE(g_recorder.keyDowns.empty());
    probe::Settle();
    ASSERT_EQ(g_recorder.keyDowns.size(), 1u);
    EXPECT_EQ(g_recorder.keyDowns.front().target, edit);
    EXPECT_EQ(g_recorder.keyDowns.front().virtualKey, 'A');
}

// The character a key types comes from its key-down: a key-down the frame consumes types nothing,
// and the next key types as ever.
TEST_F(Contract, AKeyDownTheFrameConsumesTypesNothing)
{
    const WindowId edit = Control(ControlType::singleLineEdit);
    platform::ShowWindow(edit, platform::ShowMode::withoutActivating);
    platform::ShowWindow(m_window, platform::ShowMode::show);
    platform::SetFocus(edit);
    probe::Settle();
    // A consumed key-down is still recorded but types nothing. Once consuming stops, the same key
    // types a lowercase a.
    g_recorder.consumeKeyDowns = true;
    if (!probe::QueueKeyPress(edit, 'A'))
        GTEST_SKIP() << probe::Name() << ": no queued input of the window system here";
    probe::Settle();
    ASSERT_EQ(g_recorder.keyDowns.size(), 1u);
    EXPECT_EQ(platform::GetText(edit), "");

    g_recorder.consumeKeyDowns = false;
    // ASSERT_TRUE is used here because the skip check above has already shown that this backend
    // can queue input.
    ASSERT_TRUE(probe::QueueKeyPress(edit, 'A'));
    probe::Settle();
    EXPECT_EQ(platform::GetText(edit), "a");
}

} // namespace
