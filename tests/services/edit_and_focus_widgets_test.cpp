// AppendText on the Qt backend's edit boxes: no undo step for the appended text, the history box's
// lines, and the scrolling that brings the new text into view.
#include "app/event_loop.h"
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/qt/detail/line_box.h"
#include "services/edit_and_focus.h"
#include "services/properties.h"
#include "tests/services/append_cases.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"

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
using services::ReadProperty;
using services::WriteProperty;

QWidget* WidgetOfControl(app::ControlRef control)
{
    const app::ControlEntry* entry = app::FindControl(control);
    return entry ? support::WidgetOf(entry->native) : nullptr;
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

using support::BoxCase;
using support::Content;
using support::LoadChatWindow;
using support::kBoxCases;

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

} // namespace
