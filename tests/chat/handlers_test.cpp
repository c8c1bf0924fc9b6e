// The chat actions in the real chat window: built from its own definition, driven with keys and
// clicks through the window system's queue, and read back through the window services.
#include "app/end_processing.h"
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/frame_hooks.h"
#include "platform/gbk.h"
#include "platform/memory/memory_backend.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "services/date_time.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "services/to_text.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using app::CommonProperty;
using app::EditBoxProperty;
using app::WindowProperty;
using chat::kChatWindow;
using chat::按钮1;
using chat::按钮2;
using chat::按钮3;
using chat::编辑框1;
using chat::编辑框2;
using support::NativeOf;

constexpr std::int32_t kReturnKey = 13;
constexpr std::int32_t kEscapeKey = 0x1B;

std::string Content(app::ControlRef editBox)
{
    return std::string(services::ReadProperty(editBox, EditBoxProperty::content).AsText().View());
}

std::string Caption()
{
    return std::string(
        services::ReadProperty(kChatWindow, WindowProperty::caption).AsText().View());
}

// What the window system shows: the title bar, or an edit box's text (line breaks as CR LF).
std::string Shown(app::ControlRef control)
{
    return platform::GetText(NativeOf(control));
}

// The same, as readable text, for texts that GBK cannot hold.
std::u16string ShownText(app::ControlRef control)
{
    return platform::GbkToUtf16(Shown(control));
}

platform::Point WindowPosition()
{
    return { services::ReadProperty(kChatWindow, CommonProperty::left).AsInteger(),
        services::ReadProperty(kChatWindow, CommonProperty::top).AsInteger() };
}

bool FocusInInput()
{
    return platform::GetFocus() == NativeOf(编辑框2)
        && NativeOf(编辑框2) != platform::WindowId::none;
}

bool HistoryIsSingleLine()
{
    return platform::GetControlType(NativeOf(编辑框1)) == platform::ControlType::singleLineEdit;
}

bool HistoryIsMultiLine()
{
    return platform::GetControlType(NativeOf(编辑框1)) == platform::ControlType::multiLineEdit;
}

void Click(app::ControlRef button)
{
    support::Click(NativeOf(button));
}

// Types readable text into the input box one character at a time, as a keyboard or an input
// method delivers it; characters beyond the basic plane arrive whole, not as halves.
void Type(const char* utf8)
{
    support::Type(NativeOf(编辑框2), std::string_view(utf8));
}

void PressInInput(std::int32_t key, std::uint32_t modifiers = 0, char32_t character = 0)
{
    support::PressKey(NativeOf(编辑框2), key, modifiers, character);
}

// Empties the input box as a user does: everything selected, then deleted.
void ClearInput()
{
    PressInInput('A', platform::kModifierCtrl);
    PressInInput(0x2E);
}

// One history entry as a send writes it, for the given timestamp text.
std::string Entry(std::string_view timestamp, std::string_view message)
{
    return Gbk("禾禾：") + std::string(timestamp) + "\r\n\r\n" + std::string(message) + "\r\n";
}

std::string Now()
{
    return std::string(services::ToText(services::CurrentDateTime()).View());
}

// Runs `send` and checks that the history grew by exactly one entry for `message` (GBK) stamped
// with the time of the send; the clock may pass a second boundary meanwhile.
void ExpectSendAppends(const std::function<void()>& send, const std::string& message)
{
    const std::string before = Content(编辑框1);
    const std::string earliest = Now();
    send();
    const std::string latest = Now();
    const std::string history = Content(编辑框1);
    if (history == before + Entry(latest, message))
        return;
    EXPECT_EQ(history, before + Entry(earliest, message));
}

const std::string kShakeNote = Gbk("你抖了对方一下") + "\r\n";

// What a message box showed, and the caption at that moment.
struct ShownBox
{
    std::string title;
    std::string text;
    std::uint32_t style = 0;
    std::string captionMeanwhile;
};

// Watches for message boxes and closes each with OK, as a user clicking it would.
class MessageBoxCloser
{
public:
    MessageBoxCloser()
    {
        platform::memory::WatchMessageBoxes([this](const platform::memory::ShownMessageBox& box) {
            m_boxes.push_back({ support::Readable(box.title), support::Readable(box.text),
                box.style, Caption() });
            support::AnswerNextMessageBoxes({ platform::MessageBoxAnswer::ok });
        });
    }
    ~MessageBoxCloser() { platform::memory::WatchMessageBoxes({}); }
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }

private:
    std::vector<ShownBox> m_boxes;
};

// Collects every distinct position the window takes, relative to where it was when the recorder
// started, by looking every 2 ms of the clock while handlers wait.
class PositionRecorder
{
public:
    PositionRecorder()
        : m_start(WindowPosition())
    {
        Schedule();
    }
    ~PositionRecorder() { *m_alive = false; }
    PositionRecorder(const PositionRecorder&) = delete;
    PositionRecorder& operator=(const PositionRecorder&) = delete;

    const std::vector<platform::Point>& Offsets() const { return m_offsets; }

private:
    void Schedule()
    {
        support::RunAfter(2, [this, alive = m_alive] {
            if (!*alive)
                return;
            Record();
            Schedule();
        });
    }

    void Record()
    {
        if (!services::ControlExists(kChatWindow))
            return;
        const platform::Point now = WindowPosition();
        const platform::Point offset { now.x - m_start.x, now.y - m_start.y };
        if (m_offsets.empty() || !(m_offsets.back() == offset))
            m_offsets.push_back(offset);
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    platform::Point m_start;
    std::vector<platform::Point> m_offsets;
};

// The chat window as the program builds it.
class ChatWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        app::InitFrame(chat::ChatWindowDefinitions());
        app::LoadWindow(chat::kChatWindowNumber);
        ASSERT_NE(NativeOf(kChatWindow), platform::WindowId::none);
    }
};

TEST_F(ChatWindow, OpensTitledSkinnedWithTheFocusInTheInputAndASingleLineHistory)
{
    EXPECT_EQ(Caption(), Gbk("禾禾聊天窗口"));
    EXPECT_EQ(Shown(kChatWindow), Gbk("禾禾聊天窗口"));
    EXPECT_TRUE(FocusInInput());
    EXPECT_EQ(platform::CurrentSkin(), 1);
    EXPECT_TRUE(HistoryIsSingleLine());
    EXPECT_EQ(Content(编辑框1), "");
    EXPECT_EQ(Content(编辑框2), "");
}

// Every way of sending: the button, and Enter in the input box with any shift key held.
struct SendWay
{
    const char* name;
    bool button;
    std::uint32_t modifiers;
};

const SendWay kSendWays[] = {
    { "Button", true, 0 },
    { "Enter", false, 0 },
    { "CtrlEnter", false, platform::kModifierCtrl },
    { "ShiftEnter", false, platform::kModifierShift },
    { "AltEnter", false, platform::kModifierAlt },
};

void PrintTo(const SendWay& way, std::ostream* out)
{
    *out << way.name;
}

void SendBy(const SendWay& way)
{
    if (way.button)
        Click(按钮2);
    else
        PressInInput(kReturnKey, way.modifiers, U'\r');
}

class SendingBy : public ChatWindow, public testing::WithParamInterface<SendWay>
{
};

TEST_P(SendingBy, AppendsOneExactEntryAndEmptiesTheInput)
{
    Type("你好 hi");
    ExpectSendAppends([] { SendBy(GetParam()); }, Gbk("你好 hi"));
    EXPECT_EQ(Caption(), Gbk("发送成功！"));
    EXPECT_EQ(Shown(kChatWindow), Gbk("发送成功！"));
    EXPECT_EQ(Content(编辑框2), "");
    EXPECT_TRUE(FocusInInput());
    EXPECT_TRUE(HistoryIsMultiLine());
}

TEST_P(SendingBy, AnEmptyInputShowsTheMessageBoxAndChangesNothing)
{
    MessageBoxCloser closer;
    SendBy(GetParam());
    ASSERT_EQ(closer.Boxes().size(), 1u);
    const ShownBox& box = closer.Boxes().front();
    EXPECT_EQ(box.text, "你还没有输入信息！");
    EXPECT_EQ(box.title, "信息：");
    // No icon, the OK button alone, modal.
    EXPECT_EQ(box.style & 0xFF, platform::kMessageBoxOk);
    EXPECT_NE(box.style & (platform::kMessageBoxTaskModal | platform::kMessageBoxSystemModal), 0u);
    EXPECT_EQ(Caption(), Gbk("禾禾聊天窗口"));
    EXPECT_EQ(Content(编辑框1), "");
    EXPECT_EQ(Content(编辑框2), "");
    EXPECT_TRUE(HistoryIsSingleLine());
    EXPECT_TRUE(FocusInInput());
}

INSTANTIATE_TEST_SUITE_P(, SendingBy, testing::ValuesIn(kSendWays),
    [](const testing::TestParamInfo<SendWay>& info) { return std::string(info.param.name); });

TEST_F(ChatWindow, AnEmptySendAfterASendLeavesHistoryCaptionAndInputAlone)
{
    Type("a");
    Click(按钮2);
    const std::string history = Content(编辑框1);
    MessageBoxCloser closer;
    Click(按钮2);
    PressInInput(kReturnKey, 0, U'\r');
    EXPECT_EQ(closer.Boxes().size(), 2u);
    EXPECT_EQ(Content(编辑框1), history);
    EXPECT_EQ(Caption(), Gbk("发送成功！"));
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, TwoSendsGiveTwoEntriesWithNoEmptyLineBetween)
{
    Type("first");
    ExpectSendAppends([] { Click(按钮2); }, "first");
    Type("second");
    ExpectSendAppends([] { PressInInput(kReturnKey, 0, U'\r'); }, "second");
    const std::string history = Content(编辑框1);
    const std::size_t secondHeader = history.find(Gbk("禾禾："), 1);
    ASSERT_NE(secondHeader, std::string::npos);
    EXPECT_EQ(history.substr(secondHeader - 7, 7), "first\r\n");
    EXPECT_EQ(history.find("\r\n\r\n\r\n"), std::string::npos);
}

// entry of its own.
TEST_F(ChatWindow, ASendThatFindsItsMessageTakenMeanwhileAppendsNothing)
{
    Type("once");
    support::PostClick(NativeOf(按钮2));
    ExpectSendAppends([] { Click(按钮2); }, "once");
    EXPECT_EQ(Content(编辑框2), "");
    EXPECT_EQ(Caption(), Gbk("发送成功！"));
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, SendsTheTypedTextByteForByte)
{
    struct Row
    {
        const char* name;
        const char* typed;
    };
    const Row rows[] = {
        { "spaces only", "   " },
        { "one space", " " },
        { "leading and trailing spaces", "  hi  " },
        { "full-width punctuation", "你好！（测试）" },
        // Text that GBK cannot hold takes its four-byte GB18030 form and comes back as typed.
        { "emoji", "😀" },
        { "rare character", "𠀀" },
        { "mixed with GBK text", "好😀x𠀀" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Type(row.typed);
        const std::string typed = Content(编辑框2);
        ExpectSendAppends([] { Click(按钮2); }, typed);
        EXPECT_EQ(Content(编辑框2), "");
        const std::u16string shown = ShownText(编辑框1);
        EXPECT_TRUE(support::Utf8(shown).ends_with(std::string(row.typed) + "\r\n"))
            << support::Utf8(shown);
    }
}

TEST_F(ChatWindow, OtherKeysInTheInputSendNothing)
{
    struct Row
    {
        const char* name;
        std::int32_t key;
        std::uint32_t modifiers;
        char32_t character;
    };
    // Ctrl+M types a carriage return on some systems, but it is not the Enter key.
    const Row rows[] = {
        { "letter", 'M', 0, U'm' },
        { "Ctrl+M", 'M', platform::kModifierCtrl, U'\r' },
        { "space", 0x20, 0, U' ' },
        { "backspace", 0x08, 0, 0 },
        { "delete", 0x2E, 0, 0 },
        { "arrow", 0x25, 0, 0 },
        { "function key", 0x71, 0, 0 },
        { "keypad digit", 0x63, 0, U'3' },
    };
    MessageBoxCloser closer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Once with text, once empty: neither a send nor the empty-input box.
        Type("x");
        PressInInput(row.key, row.modifiers, row.character);
        ClearInput();
        PressInInput(row.key, row.modifiers, row.character);
        ClearInput();
        EXPECT_EQ(Content(编辑框1), "");
        EXPECT_EQ(Caption(), Gbk("禾禾聊天窗口"));
        EXPECT_TRUE(closer.Boxes().empty());
        EXPECT_TRUE(HistoryIsSingleLine());
    }
}

TEST_F(ChatWindow, ClearEmptiesTheHistoryWithoutABox)
{
    Type("a");
    Click(按钮2);
    ASSERT_NE(Content(编辑框1), "");
    MessageBoxCloser closer;
    Click(按钮3);
    EXPECT_TRUE(closer.Boxes().empty());
    EXPECT_EQ(Content(编辑框1), "");
    EXPECT_EQ(Shown(编辑框1), "");
    EXPECT_EQ(Caption(), Gbk("成功清理聊天记录"));
    EXPECT_EQ(Shown(kChatWindow), Gbk("成功清理聊天记录"));
    EXPECT_TRUE(HistoryIsMultiLine());
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, ClearOnAnEmptyHistoryWarnsFirstAndClearsAllTheSame)
{
    // Typed but not sent: the input box is not the history and stays as it is.
    Type("draft");
    MessageBoxCloser closer;
    Click(按钮3);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    const ShownBox& box = closer.Boxes().front();
    EXPECT_EQ(box.text, "当前没有聊天记录！");
    EXPECT_EQ(box.title, "信息：");
    EXPECT_EQ(box.style & 0xF, platform::kMessageBoxOk);
    EXPECT_EQ(box.captionMeanwhile, Gbk("禾禾聊天窗口"));
    EXPECT_EQ(Caption(), Gbk("成功清理聊天记录"));
    EXPECT_EQ(Content(编辑框1), "");
    EXPECT_EQ(Content(编辑框2), "draft");
    EXPECT_TRUE(HistoryIsMultiLine());
    EXPECT_TRUE(FocusInInput());

    // Cleared once, the history is empty again: the next clear warns again.
    Click(按钮3);
    EXPECT_EQ(closer.Boxes().size(), 2u);
}

TEST_F(ChatWindow, ShakeCirclesClockwiseReturnsAndNotesItInTheHistory)
{
    const platform::Point start = WindowPosition();
    std::uint32_t elapsed = 0;
    std::vector<platform::Point> offsets;
    {
        PositionRecorder recorder;
        const std::uint32_t started = platform::TickCount();
        Click(按钮1);
        elapsed = platform::TickCount() - started;
        offsets = recorder.Offsets();
    }
    EXPECT_GE(elapsed, 1120u);
    EXPECT_EQ(WindowPosition(), start);
    const platform::Rect outer = platform::GetWindowRect(app::FindControl(kChatWindow)->native);
    EXPECT_EQ((platform::Point { outer.left, outer.top }), start);

    // Only the four corners of the square, always in clockwise order.
    const std::vector<platform::Point> corners { { 4, 0 }, { 4, 4 }, { 0, 4 }, { 0, 0 } };
    ASSERT_FALSE(offsets.empty());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        const auto corner = std::find(corners.begin(), corners.end(), offsets[i]);
        ASSERT_NE(corner, corners.end()) << offsets[i].x << "," << offsets[i].y;
        if (i > 0) {
            const auto previous = std::find(corners.begin(), corners.end(), offsets[i - 1]);
            const auto next = (previous - corners.begin() + 1) % 4;
            EXPECT_EQ(corner - corners.begin(), next) << "skipped or went back";
        }
    }
    for (const platform::Point& corner : corners)
        EXPECT_NE(std::find(offsets.begin(), offsets.end(), corner), offsets.end())
            << corner.x << "," << corner.y << " never visited";

    EXPECT_EQ(Content(编辑框1), kShakeNote);
    EXPECT_EQ(Caption(), Gbk("禾禾聊天窗口"));
    EXPECT_TRUE(HistoryIsMultiLine());
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, ShakeLeavesTheSentCaptionAndAppendsAfterTheEntries)
{
    Type("hi");
    Click(按钮2);
    const std::string history = Content(编辑框1);
    Click(按钮1);
    EXPECT_EQ(Content(编辑框1), history + kShakeNote);
    EXPECT_EQ(Caption(), Gbk("发送成功！"));
}

TEST_F(ChatWindow, ASendDuringAShakeRunsInsideIt)
{
    Type("during");
    const platform::Point start = WindowPosition();
    std::string earliest;
    std::string latest;
    support::RunAfter(200, [&] {
        earliest = Now();
        Click(按钮2);
        latest = Now();
    });
    Click(按钮1);

    ASSERT_FALSE(latest.empty()) << "the send did not run during the shake";
    const std::string history = Content(编辑框1);
    EXPECT_TRUE(history == Entry(earliest, "during") + kShakeNote
        || history == Entry(latest, "during") + kShakeNote)
        << support::Readable(history);
    EXPECT_EQ(WindowPosition(), start);
    EXPECT_EQ(Caption(), Gbk("发送成功！"));
    EXPECT_EQ(Content(编辑框2), "");
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, AClearDuringAShakeRunsInsideIt)
{
    Type("gone");
    Click(按钮2);
    MessageBoxCloser closer;
    support::RunAfter(200, [] { Click(按钮3); });
    Click(按钮1);
    EXPECT_TRUE(closer.Boxes().empty());
    EXPECT_EQ(Content(编辑框1), kShakeNote);
    EXPECT_EQ(Caption(), Gbk("成功清理聊天记录"));
}

TEST_F(ChatWindow, AShakeInsideAShakeAddsItsMovesAndBothEndWhereTheyStarted)
{
    const platform::Point start = WindowPosition();
    bool nestedRan = false;
    support::RunAfter(300, [&] {
        Click(按钮1);
        nestedRan = true;
    });
    const std::uint32_t started = platform::TickCount();
    Click(按钮1);
    EXPECT_TRUE(nestedRan);
    EXPECT_GE(platform::TickCount() - started, 1120u + 300u);
    EXPECT_EQ(WindowPosition(), start);
    EXPECT_EQ(Content(编辑框1), kShakeNote + kShakeNote);
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, AWindowMovedDuringAShakeShakesAroundItsNewPlace)
{
    const platform::Point start = WindowPosition();
    support::RunAfter(200, [] {
        const platform::Point now = WindowPosition();
        services::WriteProperty(kChatWindow, CommonProperty::left, now.x + 50);
        services::WriteProperty(kChatWindow, CommonProperty::top, now.y + 30);
    });
    Click(按钮1);
    EXPECT_EQ(WindowPosition(), (platform::Point { start.x + 50, start.y + 30 }));
}

// Any message box in a test of closing would be the fatal report; the process ends with a code of
// its own instead.
void ExitOnAnyMessageBox()
{
    platform::memory::WatchMessageBoxes([](const platform::memory::ShownMessageBox& box) {
        std::fprintf(stderr, "message box: %s\n", support::Readable(box.text).c_str());
        std::_Exit(7);
    });
}

// The whole program path: the loop runs, Shake is clicked, and the user closes the window in the
// middle of the shake. The process must end with 0, without the fatal report and without waiting
// for the rest of the shake.
[[noreturn]] void CloseDuringShake()
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    ExitOnAnyMessageBox();

    std::uint32_t shakeStarted = 0;
    support::RunAfter(0, [&] {
        shakeStarted = platform::TickCount();
        support::RunAfter(150, [] { platform::RequestClose(NativeOf(kChatWindow)); });
        Click(按钮1);
    });
    app::RunEventLoop();
    // A shake that went on to its end would take at least 1,120 ms after the click.
    const std::uint32_t elapsed = platform::TickCount() - shakeStarted;
    if (elapsed >= 1120) {
        std::fprintf(stderr, "the shake ran on for %u ms\n", static_cast<unsigned>(elapsed));
        std::_Exit(8);
    }
    app::EndProgram(app::EventLoopExitCode());
}

TEST(ChatWindowDeathTest, ClosingTheWindowDuringAShakeEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseDuringShake(), testing::ExitedWithCode(0), "");
}

// The first send or clear switches the history box to multi-line, which handles the events that
// wait; an Esc pressed right after the Enter or the click closes the window there. The action
// must then end quietly, and the program with 0.
enum class FirstAction { send, clear };

[[noreturn]] void CloseRightAfterTheFirst(FirstAction action)
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    ExitOnAnyMessageBox();
    const platform::WindowId input = NativeOf(编辑框2);
    if (action == FirstAction::send) {
        Type("hello");
        support::PostKey(input, kReturnKey, 0, U'\r');
    } else {
        // A history with text in it is cleared without a message box.
        services::WriteProperty(编辑框1, EditBoxProperty::content, std::string_view("old"));
        support::PostClick(NativeOf(按钮3));
    }
    support::PostKey(input, kEscapeKey);
    app::RunEventLoop();
    app::EndProgram(app::EventLoopExitCode());
}

TEST(ChatWindowDeathTest, ClosingRightAfterTheFirstSendEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseRightAfterTheFirst(FirstAction::send), testing::ExitedWithCode(0), "");
}

TEST(ChatWindowDeathTest, ClosingRightAfterTheFirstClearEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseRightAfterTheFirst(FirstAction::clear), testing::ExitedWithCode(0), "");
}

} // namespace
