// AppendText and FocusControl on the chat window's two edit boxes, and the fatal report when the
// control they name is missing.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/qt/detail/line_box.h"
#include "platform/window.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

using app::EditBoxProperty;
using chat::编辑框1;
using chat::编辑框2;
using services::AppendText;
using services::FocusControl;
using services::ReadProperty;
using services::WriteProperty;

void LoadChatWindow()
{
    app::InitFrame(chat::ChatWindowDefinitions());
    app::LoadWindow(chat::kChatWindowNumber);
}

QWidget* WidgetOfControl(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? support::WidgetOf(entry->native) : nullptr;
}

std::string Content(app::ControlRef editBox)
{
    return std::string(ReadProperty(editBox, EditBoxProperty::content).AsText().View());
}

// The caret as the user sees it: its position, the length of the text in the same units, and
// whether anything is selected.
struct Caret
{
    int position = -1;
    int end = -2;
    bool selection = true;
};

Caret CaretOf(QWidget* widget)
{
    if (auto* line = dynamic_cast<platform::detail::LineBox*>(widget))
        return { line->cursorPosition(), static_cast<int>(line->text().size()),
            line->hasSelectedText() };
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        const QTextCursor cursor = box->textCursor();
        return { cursor.position(), box->document()->characterCount() - 1, cursor.hasSelection() };
    }
    ADD_FAILURE() << "not an edit box";
    return {};
}

// Selects characters `start` to `end` as the user would with the mouse.
void Select(QWidget* widget, int start, int end)
{
    if (auto* line = dynamic_cast<platform::detail::LineBox*>(widget)) {
        line->setSelection(start, end - start);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    }
}

// The history box as the chat actions leave it (multi-line) and the input box (single-line).
struct BoxCase
{
    const char* name;
    app::ControlRef box;
    bool multiLine;
    const char* earlier; // UTF-8 text the box holds before an append
    const char* first;   // UTF-8 texts to append
    const char* second;
};

const BoxCase kBoxCases[] = {
    { "HistoryBox", 编辑框1, true, "我 说：\r\n早上好\r\n你 说：\r\n早\r\n",
        "我 说：\r\n吃了吗\r\n", "你 说：\r\n还没\r\n" },
    { "InputBox", 编辑框2, false, "早上好，今天天气不错", "吃了吗", "还没" },
};

void PrintTo(const BoxCase& boxCase, std::ostream* out)
{
    *out << boxCase.name;
}

class AppendTextTest : public testing::TestWithParam<BoxCase>
{
protected:
    void SetUp() override
    {
        LoadChatWindow();
        if (GetParam().multiLine)
            WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
        m_widget = WidgetOfControl(GetParam().box);
        ASSERT_NE(m_widget, nullptr);
        ASSERT_EQ(qobject_cast<QPlainTextEdit*>(m_widget) != nullptr, GetParam().multiLine);
    }

    app::ControlRef Box() const { return GetParam().box; }
    QWidget* m_widget = nullptr;
};

void ExpectCaretAtEnd(QWidget* widget)
{
    const Caret caret = CaretOf(widget);
    EXPECT_EQ(caret.position, caret.end);
    EXPECT_FALSE(caret.selection);
}

TEST_P(AppendTextTest, EmptyBoxHoldsExactlyTheText)
{
    const std::string text = Gbk(GetParam().first);
    AppendText(Box(), { text });
    EXPECT_EQ(Content(Box()), text);
    ExpectCaretAtEnd(m_widget);
}

TEST_P(AppendTextTest, TextGoesToTheEndWhereverTheCaretOrSelectionWas)
{
    const std::string earlier = Gbk(GetParam().earlier);
    const std::string text = Gbk(GetParam().first);
    struct Row
    {
        const char* name;
        int start;
        int end;
    };
    const Row rows[] = { { "caret at the start", 0, 0 }, { "caret in the middle", 4, 4 },
        { "selection in the middle", 2, 6 }, { "selection up to the end", 3, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteProperty(Box(), EditBoxProperty::content, std::string_view(earlier));
        Select(m_widget, row.start, row.end < 0 ? CaretOf(m_widget).end : row.end);

        AppendText(Box(), { text });

        EXPECT_EQ(Content(Box()), earlier + text);
        ExpectCaretAtEnd(m_widget);
    }
}

TEST_P(AppendTextTest, SeveralTextsInOneCallFollowEachOtherInOrder)
{
    const std::string earlier = Gbk(GetParam().earlier);
    const std::string first = Gbk(GetParam().first);
    const std::string second = Gbk(GetParam().second);
    WriteProperty(Box(), EditBoxProperty::content, std::string_view(earlier));
    Select(m_widget, 1, 1);

    AppendText(Box(), { first, second, "" });

    EXPECT_EQ(Content(Box()), earlier + first + second);
    ExpectCaretAtEnd(m_widget);
}

// Appending records no undo step, so an undo right after it cannot take the appended text away
// again, nor leave half of it.
TEST_P(AppendTextTest, UndoDoesNotTakeTheAppendedTextAway)
{
    const std::string text = Gbk(GetParam().first);
    m_widget->setFocus();
    QTest::keyClicks(m_widget, "xy");
    ASSERT_EQ(Content(Box()), "xy");

    AppendText(Box(), { text });
    QTest::keyClick(m_widget, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(Content(Box()), "xy" + text);
}

INSTANTIATE_TEST_SUITE_P(ChatWindow, AppendTextTest, testing::ValuesIn(kBoxCases),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(AppendText, HistoryBoxKeepsLineBreaksAsCrLfAndMakesThemLines)
{
    LoadChatWindow();
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    auto* history = qobject_cast<QPlainTextEdit*>(WidgetOfControl(编辑框1));
    ASSERT_NE(history, nullptr);

    AppendText(编辑框1, { "one\r\n", "two\r\nthree", "\r\n" });

    EXPECT_EQ(Content(编辑框1), "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(history->document()->blockCount(), 4);
    EXPECT_EQ(history->document()->findBlockByNumber(2).text(), QStringLiteral("three"));
}

TEST(AppendText, HistoryBoxScrollsTheNewTextIntoView)
{
    LoadChatWindow();
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    auto* history = qobject_cast<QPlainTextEdit*>(WidgetOfControl(编辑框1));
    ASSERT_NE(history, nullptr);
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line " + std::to_string(line) + "\r\n";
    WriteProperty(编辑框1, EditBoxProperty::content, std::string_view(lines));
    QApplication::processEvents();
    // The user scrolled back to the top and clicked there.
    Select(history, 0, 0);
    history->verticalScrollBar()->setValue(0);
    QScrollBar* scrollBar = history->verticalScrollBar();
    ASSERT_GT(scrollBar->maximum(), 0);

    AppendText(编辑框1, { "last\r\n" });
    QApplication::processEvents();

    // Scrolled just far enough: the caret on the empty line after the text is fully in view.
    EXPECT_GT(scrollBar->value(), scrollBar->maximum() - 5);
    EXPECT_TRUE(history->viewport()->rect().contains(history->cursorRect()));
}

TEST(FocusControl, TypingGoesToTheFocusedEditBox)
{
    LoadChatWindow();
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    QWidget* history = WidgetOfControl(编辑框1);
    QWidget* input = WidgetOfControl(编辑框2);
    ASSERT_TRUE(support::WaitUntilActive(input->window()));

    FocusControl(编辑框1);
    ASSERT_EQ(QApplication::focusWidget(), history);
    QTest::keyClicks(QApplication::focusWidget(), "ab");

    FocusControl(编辑框2);
    ASSERT_EQ(QApplication::focusWidget(), input);
    QTest::keyClicks(QApplication::focusWidget(), "cd");

    EXPECT_EQ(Content(编辑框1), "ab");
    EXPECT_EQ(Content(编辑框2), "cd");
}

TEST(ControlExists, FollowsTheWindowFromLoadingToClosing)
{
    app::InitFrame(chat::ChatWindowDefinitions());
    EXPECT_FALSE(services::ControlExists(编辑框2));
    app::LoadWindow(chat::kChatWindowNumber);
    EXPECT_TRUE(services::ControlExists(编辑框2));
    EXPECT_TRUE(services::ControlExists(chat::kChatWindow));
    EXPECT_FALSE(services::ControlExists(app::ControlRef { chat::kChatWindowNumber, 0x16019999 }));

    platform::RequestClose(app::FindControl(chat::kChatWindow)->native);
    app::ProcessPendingEvents();

    EXPECT_FALSE(services::ControlExists(编辑框2));
    EXPECT_FALSE(services::ControlExists(chat::kChatWindow));
}

// The report is a box that is not modal; the helper accepts it and writes what it showed to
// stderr, where the death test reads it.
TEST(EditAndFocusDeathTest, MissingControlEndsTheProgramWithTheFatalReport)
{
    const auto closeChatWindow = [] {
        LoadChatWindow();
        platform::RequestClose(app::FindControl(chat::kChatWindow)->native);
        app::ProcessPendingEvents();
    };
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> call;
    };
    const Row rows[] = {
        { "focus, unknown control number", LoadChatWindow,
            [] {
                FocusControl(app::ControlRef { chat::kChatWindowNumber, 0x16019999 });
            } },
        { "append, unknown window number", LoadChatWindow,
            [] {
                AppendText(app::ControlRef { 0x52019999, 编辑框1.control }, { "x" });
            } },
        { "focus, window not built yet", [] { app::InitFrame(chat::ChatWindowDefinitions()); },
            [] { FocusControl(编辑框2); } },
        { "append, window closed", closeChatWindow, [] { AppendText(编辑框1, { "x" }); } },
        { "focus, window closed", closeChatWindow, [] { FocusControl(编辑框2); } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                row.prepare();
                support::AcceptFatalReportWhenShown();
                row.call();
            },
            testing::ExitedWithCode(255),
            "fatal report \\[错误\\] stop not-modal .*text=.*指定窗口或窗口组件不存在或尚未载入");
    }
}

} // namespace
