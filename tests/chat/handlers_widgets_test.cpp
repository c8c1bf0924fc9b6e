// What the chat window keeps through the Qt backend's widgets: pastes and copies through the
// clipboard, characters the toolkit's text document treats specially, undo, and a close of the
// widget itself during a shake.
#include "app/end_processing.h"
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/gbk.h"
#include "platform/window.h"
#include "services/properties.h"
#include "tests/support/chat_window.h"
#include "tests/support/message_box_driver.h"
#include "tests/support/qt_input.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using chat::kChatWindow;
using chat::按钮2;
using chat::编辑框1;
using chat::编辑框2;

using support::WidgetOf;

platform::WindowId NativeOf(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? entry->native : platform::WindowId::none;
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

// The chat window as the program builds it.
class ChatWindow : public support::ChatWindowTest
{
};

// The keypad's Enter reaches the frame as Enter: it sends, and on an empty input it shows the
// message box, as the main Enter key does.
TEST_F(ChatWindow, TheKeypadEnterSendsAsEnterDoes)
{
    Type("hi");
    PressInInput(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ShownText(编辑框2), u"");
    EXPECT_TRUE(ShownText(编辑框1).ends_with(u"\r\n\r\nhi\r\n"));

    bool boxShown = false;
    support::MessageBoxDriver driver([&](QMessageBox& box) {
        boxShown = true;
        support::ClickButton(box, QMessageBox::Ok);
    });
    PressInInput(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(boxShown);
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
        rows.push_back(
            { QStringLiteral("non-character %1").arg(int(character), 0, 16), character });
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

// The whole program path: the loop runs, Shake is clicked, and the window's widget is closed in
// the middle of the shake, as another client or the toolkit may close it. The process must end with
// 0, without the fatal report and without waiting for the rest of the shake.
[[noreturn]] void CloseWidgetDuringShake()
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
    ExitOnAnyMessageBox();

    QElapsedTimer sinceShake;
    QTimer::singleShot(0, [&] {
        sinceShake.start();
        QTimer::singleShot(150, [] { WidgetOf(kChatWindow)->close(); });
        Click(chat::按钮1);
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

TEST(ChatWindowDeathTest, ClosingTheWidgetDuringAShakeEndsTheProgramWithZero)
{
    EXPECT_EXIT(CloseWidgetDuringShake(), testing::ExitedWithCode(0), "");
}

} // namespace
