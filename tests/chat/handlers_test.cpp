// The chat actions in the real chat window: built from its own definition, driven with synthetic
// clicks and keys, and read back through the window services.
#include "app/end_processing.h"
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/controls.h"
#include "platform/gbk.h"
#include "platform/qt/qt_backend.h"
#include "platform/skin.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "services/date_time.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "services/to_text.h"
#include "tests/support/chat_window.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"
#include "tests/support/queued_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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

using support::WidgetOf;

std::string Content(app::ControlRef editBox)
{
    return std::string(services::ReadProperty(editBox, EditBoxProperty::content).AsText().View());
}

std::string Caption()
{
    return std::string(
        services::ReadProperty(kChatWindow, WindowProperty::caption).AsText().View());
}

platform::NativeHandle NativeOf(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? entry->native : platform::NativeHandle::none;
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

// The window gets the activation back from a closed message box through the event queue, so the
// keyboard focus is looked at once the queue has been worked off.
bool FocusInInput()
{
    return QTest::qWaitFor(
        [] {
            QWidget* input = WidgetOf(编辑框2);
            return input && QApplication::focusWidget() == input;
        },
        2000);
}

bool HistoryIsSingleLine()
{
    return platform::GetControlType(NativeOf(编辑框1)) == platform::ControlType::singleLineEdit;
}

bool HistoryIsMultiLine()
{
    return platform::GetControlType(NativeOf(编辑框1)) == platform::ControlType::multiLineEdit;
}

// Input goes to the active window only. After a message box the window gets the activation back
// through the event queue, and a user cannot type or click into it before that.
void WaitUntilChatWindowActive()
{
    QWidget* window = WidgetOf(kChatWindow);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 5000));
}

void Click(app::ControlRef button)
{
    WaitUntilChatWindowActive();
    QWidget* widget = WidgetOf(button);
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Types readable text into the input box one character at a time, as a keyboard or an input
// method delivers it; characters beyond the basic plane arrive whole, not as halves.
void Type(const QString& text)
{
    WaitUntilChatWindowActive();
    QWidget* input = WidgetOf(编辑框2);
    ASSERT_NE(input, nullptr);
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        const auto key = codePoint < 0x80 && QChar(codePoint).isLetterOrNumber()
            ? static_cast<Qt::Key>(QChar(codePoint).toUpper().unicode())
            : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, input, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, input, key, character, Qt::NoModifier);
    }
}

void Type(const char* utf8)
{
    Type(QString::fromUtf8(utf8));
}

void PressInInput(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    WaitUntilChatWindowActive();
    QWidget* input = WidgetOf(编辑框2);
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, key, modifiers);
}

// Empties the input box as a user does: everything selected, then deleted.
void ClearInput()
{
    PressInInput(Qt::Key_A, Qt::ControlModifier);
    PressInInput(Qt::Key_Delete);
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
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool modal = false;
    std::string captionMeanwhile;
};

// Watches for message boxes from a timer and closes each with its first button, as a user
// clicking OK would; the modal loop of the box runs the timer.
class MessageBoxCloser
{
public:
    MessageBoxCloser()
    {
        m_timer.callOnTimeout([this] { CloseVisibleBoxes(); });
        m_timer.start(5);
    }

    const std::vector<ShownBox>& Boxes() const { return m_boxes; }

private:
    void CloseVisibleBoxes()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || box->buttons().isEmpty())
                continue;
            m_boxes.push_back({ box->windowTitle(), box->text(), box->icon(),
                static_cast<int>(box->buttons().size()), box->windowModality() != Qt::NonModal,
                Caption() });
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        }
    }

    QTimer m_timer;
    std::vector<ShownBox> m_boxes;
};

// Collects every distinct position the window takes, relative to where it was when the recorder
// started, by polling while handlers wait.
class PositionRecorder
{
public:
    PositionRecorder()
        : m_start(WindowPosition())
    {
        m_timer.callOnTimeout([this] { Record(); });
        m_timer.start(2);
    }

    const std::vector<platform::Point>& Offsets() const { return m_offsets; }

private:
    void Record()
    {
        if (!services::ControlExists(kChatWindow))
            return;
        const platform::Point now = WindowPosition();
        const platform::Point offset { now.x - m_start.x, now.y - m_start.y };
        if (m_offsets.empty() || !(m_offsets.back() == offset))
            m_offsets.push_back(offset);
    }

    platform::Point m_start;
    QTimer m_timer;
    std::vector<platform::Point> m_offsets;
};

// The chat window as the program builds it.
class ChatWindow : public support::ChatWindowTest
{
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
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const SendWay kSendWays[] = {
    { "Button", true, Qt::Key_unknown, Qt::NoModifier },
    { "Enter", false, Qt::Key_Return, Qt::NoModifier },
    { "CtrlEnter", false, Qt::Key_Return, Qt::ControlModifier },
    { "ShiftEnter", false, Qt::Key_Return, Qt::ShiftModifier },
    { "AltEnter", false, Qt::Key_Return, Qt::AltModifier },
    { "KeypadEnter", false, Qt::Key_Enter, Qt::KeypadModifier },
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
        PressInInput(way.key, way.modifiers);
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
    EXPECT_EQ(box.text, QString::fromUtf8("你还没有输入信息！"));
    EXPECT_EQ(box.title, QString::fromUtf8("信息："));
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttonCount, 1);
    EXPECT_TRUE(box.modal);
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
    PressInInput(Qt::Key_Return);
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
    ExpectSendAppends([] { PressInInput(Qt::Key_Return); }, "second");
    const std::string history = Content(编辑框1);
    const std::size_t secondHeader = history.find(Gbk("禾禾："), 1);
    ASSERT_NE(secondHeader, std::string::npos);
    EXPECT_EQ(history.substr(secondHeader - 7, 7), "first\r\n");
    EXPECT_EQ(history.find("\r\n\r\n\r\n"), std::string::npos);
}

// A click on Send that waits when the first send switches the history box runs its send inside
// that switch and takes the message; the first send then finds the input empty and appends no
// entry of its own.
TEST_F(ChatWindow, ASendThatFindsItsMessageTakenMeanwhileAppendsNothing)
{
    Type("once");
    WaitUntilChatWindowActive();
    support::PostClick(WidgetOf(按钮2));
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
        EXPECT_TRUE(shown.ends_with(QString::fromUtf8(row.typed).toStdU16String() + u"\r\n"))
            << QString::fromStdU16String(shown).toStdString();
    }
}

TEST_F(ChatWindow, KeepsPastedTextThatGbkLacks)
{
    const QString pasted = QString::fromUtf8("抖😀𠀀");
    QApplication::clipboard()->setText(pasted);
    PressInInput(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ShownText(编辑框2), pasted.toStdU16String());
    Click(按钮2);
    const std::u16string shown = ShownText(编辑框1);
    EXPECT_TRUE(shown.ends_with(u"\r\n" + pasted.toStdU16String() + u"\r\n"))
        << QString::fromStdU16String(shown).toStdString();
}

// The history box's document takes some characters for its own separators and changes others
// when it copies; every one comes through a send and a copy of the history as it was pasted.
TEST_F(ChatWindow, KeepsEveryCharacterThroughASendAndACopyOfTheHistory)
{
    struct Row
    {
        QString name;
        char16_t character;
    };
    std::vector<Row> rows = {
        { "line separator", 0x2028 },
        { "paragraph separator", 0x2029 },
        { "no-break space", 0x00A0 },
        { "object replacement", 0xFFFC },
        { "zero-width no-break space", 0xFEFF },
    };
    for (char16_t character = 0xFDD0; character <= 0xFDEF; ++character)
        rows.push_back({ QStringLiteral("non-character %1").arg(int(character), 0, 16), character });
    // CR and LF are line breaks and NUL is dropped, as the end-to-end tests pin.
    for (char16_t character = 1; character < 0x20; ++character) {
        if (character != u'\r' && character != u'\n')
            rows.push_back({ QStringLiteral("control %1").arg(int(character), 0, 16), character });
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const QString message = QStringLiteral("a") + QChar(row.character) + QStringLiteral("b");
        QApplication::clipboard()->setText(message);
        PressInInput(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(ShownText(编辑框2), message.toStdU16String());
        Click(按钮2);
        const QString history = QString::fromStdU16String(ShownText(编辑框1));
        EXPECT_TRUE(history.endsWith(QStringLiteral("\r\n") + message + QStringLiteral("\r\n")))
            << history.toStdString();
        QWidget* historyBox = WidgetOf(编辑框1);
        QTest::keyClick(historyBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(historyBox, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), QString(history).replace("\r\n", "\n"));
    }
}

// The history box remembers where such characters stand while the user types, pastes, deletes
// and undoes in it.
TEST_F(ChatWindow, KeepsSeparatorsInTheHistoryWhileItIsEdited)
{
    const QString message = QString::fromUtf16(u"a\u2029b\uFDD0c");
    QApplication::clipboard()->setText(message);
    PressInInput(Qt::Key_V, Qt::ControlModifier);
    Click(按钮2);
    const std::u16string sent = ShownText(编辑框1);
    ASSERT_TRUE(sent.ends_with(message.toStdU16String() + u"\r\n"));

    QWidget* historyBox = WidgetOf(编辑框1);
    historyBox->setFocus();
    QTest::keyClick(historyBox, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(historyBox, "XY");
    EXPECT_EQ(ShownText(编辑框1), u"XY" + sent);
    QTest::keyClick(historyBox, Qt::Key_Backspace);
    EXPECT_EQ(ShownText(编辑框1), u"X" + sent);

    const std::u16string pasted = u"d\u2028e\u2029";
    QApplication::clipboard()->setText(QString::fromStdU16String(pasted));
    QTest::keyClick(historyBox, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(historyBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框1), u"X" + sent + pasted);
    QTest::keyClick(historyBox, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框1), u"X" + sent);

    QTest::keyClick(historyBox, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(historyBox, Qt::Key_Delete);
    EXPECT_EQ(ShownText(编辑框1), sent);
}

// A paste of megabytes keeps no undo record per character; it is still one undo step, behind the
// typing that follows it.
TEST_F(ChatWindow, ALargePasteIsOneUndoStep)
{
    const std::u16string pasted(256 * 1024, u'p');
    Type("ab");
    PressInInput(Qt::Key_Left);
    QApplication::clipboard()->setText(QString::fromStdU16String(pasted));
    PressInInput(Qt::Key_V, Qt::ControlModifier);
    const std::u16string withPaste = u"a" + pasted + u"b";
    ASSERT_EQ(ShownText(编辑框2), withPaste);
    Type("c");
    const std::u16string typedAfter = u"a" + pasted + u"cb";
    EXPECT_EQ(ShownText(编辑框2), typedAfter);

    PressInInput(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框2), withPaste);
    PressInInput(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框2), u"ab");
    PressInInput(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ShownText(编辑框2), withPaste);
    PressInInput(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框2), u"ab");

    // A selection is replaced; after a send the emptied box has nothing to undo.
    PressInInput(Qt::Key_A, Qt::ControlModifier);
    PressInInput(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ShownText(编辑框2), pasted);
    Click(按钮2);
    EXPECT_TRUE(ShownText(编辑框1).ends_with(pasted + u"\r\n"));
    PressInInput(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ShownText(编辑框2), u"");
}

TEST_F(ChatWindow, OtherKeysInTheInputSendNothing)
{
    struct Row
    {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Ctrl+M types a carriage return on some systems, but it is not the Enter key.
    const Row rows[] = {
        { "letter", Qt::Key_M, Qt::NoModifier },
        { "Ctrl+M", Qt::Key_M, Qt::ControlModifier },
        { "space", Qt::Key_Space, Qt::NoModifier },
        { "backspace", Qt::Key_Backspace, Qt::NoModifier },
        { "delete", Qt::Key_Delete, Qt::NoModifier },
        { "arrow", Qt::Key_Left, Qt::NoModifier },
        { "function key", Qt::Key_F2, Qt::NoModifier },
        { "keypad digit", Qt::Key_3, Qt::KeypadModifier },
    };
    MessageBoxCloser closer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Once with text, once empty: neither a send nor the empty-input box.
        Type("x");
        PressInInput(row.key, row.modifiers);
        ClearInput();
        PressInInput(row.key, row.modifiers);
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
    EXPECT_EQ(box.text, QString::fromUtf8("当前没有聊天记录！"));
    EXPECT_EQ(box.title, QString::fromUtf8("信息："));
    EXPECT_EQ(box.buttonCount, 1);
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
    QElapsedTimer elapsed;
    std::vector<platform::Point> offsets;
    {
        PositionRecorder recorder;
        elapsed.start();
        Click(按钮1);
        offsets = recorder.Offsets();
    }
    EXPECT_GE(elapsed.elapsed(), 1120);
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
    QTimer::singleShot(200, [&] {
        earliest = Now();
        Click(按钮2);
        latest = Now();
    });
    Click(按钮1);

    ASSERT_FALSE(latest.empty()) << "the send did not run during the shake";
    const std::string history = Content(编辑框1);
    EXPECT_TRUE(history == Entry(earliest, "during") + kShakeNote
        || history == Entry(latest, "during") + kShakeNote)
        << QString::fromStdU16String(platform::GbkToUtf16(history)).toStdString();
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
    QTimer::singleShot(200, [] { Click(按钮3); });
    Click(按钮1);
    EXPECT_TRUE(closer.Boxes().empty());
    EXPECT_EQ(Content(编辑框1), kShakeNote);
    EXPECT_EQ(Caption(), Gbk("成功清理聊天记录"));
}

TEST_F(ChatWindow, AShakeInsideAShakeAddsItsMovesAndBothEndWhereTheyStarted)
{
    const platform::Point start = WindowPosition();
    bool nestedRan = false;
    QTimer::singleShot(300, [&] {
        Click(按钮1);
        nestedRan = true;
    });
    QElapsedTimer elapsed;
    elapsed.start();
    Click(按钮1);
    EXPECT_TRUE(nestedRan);
    EXPECT_GE(elapsed.elapsed(), 1120 + 300);
    EXPECT_EQ(WindowPosition(), start);
    EXPECT_EQ(Content(编辑框1), kShakeNote + kShakeNote);
    EXPECT_TRUE(FocusInInput());
}

TEST_F(ChatWindow, AWindowMovedDuringAShakeShakesAroundItsNewPlace)
{
    const platform::Point start = WindowPosition();
    QTimer::singleShot(200, [] {
        const platform::Point now = WindowPosition();
        services::WriteProperty(kChatWindow, CommonProperty::left, now.x + 50);
        services::WriteProperty(kChatWindow, CommonProperty::top, now.y + 30);
    });
    Click(按钮1);
    EXPECT_EQ(WindowPosition(), (platform::Point { start.x + 50, start.y + 30 }));
}

// Any message box in a test of closing would be the fatal report; the process ends with a code of
// its own instead of waiting for a click that never comes.
void ExitOnAnyMessageBox()
{
    auto* watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                std::fprintf(stderr, "message box: %s\n", box->text().toUtf8().constData());
                std::_Exit(7);
            }
        }
    });
    watch->start(5);
}

// The whole program path: the loop runs, Shake is clicked, and the user closes the window in the
// middle of the shake. The process must end with 0, without the fatal report and without waiting
// for the rest of the shake.
[[noreturn]] void CloseDuringShake(bool closeByWidget)
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    ExitOnAnyMessageBox();

    QElapsedTimer sinceShake;
    QTimer::singleShot(0, [&] {
        sinceShake.start();
        QTimer::singleShot(150, [closeByWidget] {
            if (closeByWidget)
                WidgetOf(kChatWindow)->close();
            else
                platform::RequestClose(app::FindControl(kChatWindow)->native);
        });
        Click(按钮1);
    });
    app::RunEventLoop();
    // A shake that went on to its end would take at least 1,120 ms after the click.
    if (sinceShake.elapsed() >= 1120) {
        std::fprintf(
            stderr, "the shake ran on for %lld ms\n", static_cast<long long>(sinceShake.elapsed()));
        std::_Exit(8);
    }
    app::EndProgram(app::EventLoopExitCode());
}

TEST(ChatWindowDeathTest, ClosingTheWindowDuringAShakeEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseDuringShake(false), testing::ExitedWithCode(0), "");
}

TEST(ChatWindowDeathTest, ClosingTheWidgetDuringAShakeEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseDuringShake(true), testing::ExitedWithCode(0), "");
}

void PostKey(QWidget* widget, Qt::Key key, const QString& text = {})
{
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(
        widget, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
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
    QWidget* input = WidgetOf(编辑框2);
    if (action == FirstAction::send) {
        Type("hello");
        PostKey(input, Qt::Key_Return);
    } else {
        // A history with text in it is cleared without a message box.
        services::WriteProperty(编辑框1, EditBoxProperty::content, std::string_view("old"));
        support::PostClick(WidgetOf(按钮3));
    }
    PostKey(input, Qt::Key_Escape);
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
