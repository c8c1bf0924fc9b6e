// The chat window as a screen reader sees it, and the toolkit's own texts in Chinese: the real
// window built from its definition, read through the toolkit's accessibility interfaces.
#include "app/frame.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "chat/controls.h"
#include "chat/window_definition.h"
#include "platform/qt/detail/line_box.h"
#include "platform/qt/qt_backend.h"
#include "platform/window.h"
#include "services/properties.h"
#include "tests/support/chat_window.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using chat::kChatWindow;
using chat::按钮1;
using chat::按钮2;
using chat::按钮3;
using chat::标签1;
using chat::编辑框1;
using chat::编辑框2;

using support::WidgetOf;

QAccessibleInterface* AccessibleOf(app::ControlRef control)
{
    QWidget* widget = WidgetOf(control);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

class ChatWindowAccessibility : public support::ChatWindowTest
{
};

struct AccessibleRow
{
    const char* what;
    app::ControlRef control;
    QAccessible::Role role;
    const char* name;
};

TEST_F(ChatWindowAccessibility, EveryControlHasTheRoleAndNameAListenerUnderstands)
{
    const AccessibleRow rows[] = {
        { "window", kChatWindow, QAccessible::Window, "禾禾聊天窗口" },
        { "history box", 编辑框1, QAccessible::EditableText, "聊天记录" },
        { "input box", 编辑框2, QAccessible::EditableText, "输入信息" },
        { "shake button", 按钮1, QAccessible::Button, "抖一抖" },
        { "send button", 按钮2, QAccessible::Button, "发送" },
        { "clear button", 按钮3, QAccessible::Button, "清空聊天记录" },
        { "hint", 标签1, QAccessible::StaticText, "回车键也可发送信息" },
    };
    for (const AccessibleRow& row : rows) {
        SCOPED_TRACE(row.what);
        QAccessibleInterface* accessible = AccessibleOf(row.control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), row.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
    }
}

TEST_F(ChatWindowAccessibility, TheHintFollowsItsCaptionAndTheWindowItsTitle)
{
    platform::SetText(app::FindControl(标签1)->native, Gbk("新的提示"));
    services::WriteProperty(kChatWindow, app::WindowProperty::caption, Gbk("发送成功！"));
    EXPECT_EQ(AccessibleOf(标签1)->text(QAccessible::Name), QString::fromUtf8("新的提示"));
    EXPECT_EQ(AccessibleOf(kChatWindow)->text(QAccessible::Name), QString::fromUtf8("发送成功！"));
}

// The history box is replaced by a multi-line box at its first send; the new box must keep its
// name, and its text must be readable.
TEST_F(ChatWindowAccessibility, TheMultiLineHistoryKeepsItsNameAndReadsItsText)
{
    services::WriteProperty(编辑框2, app::EditBoxProperty::content, Gbk("你好"));
    QTest::mouseClick(WidgetOf(按钮2), Qt::LeftButton);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(WidgetOf(编辑框1)), nullptr);

    QAccessibleInterface* history = AccessibleOf(编辑框1);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->role(), QAccessible::EditableText);
    EXPECT_EQ(history->text(QAccessible::Name), QString::fromUtf8("聊天记录"));
    QAccessibleTextInterface* text = history->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = text->text(0, text->characterCount());
    EXPECT_TRUE(all.startsWith(QString::fromUtf8("禾禾："))) << all.toStdString();
    EXPECT_TRUE(all.contains(QString::fromUtf8("你好"))) << all.toStdString();
}

// Texts the toolkit supplies itself come from its Chinese catalogue, whatever the locale.
TEST_F(ChatWindowAccessibility, TheToolkitsOwnTextsAreChinese)
{
    QMessageBox box;
    const QPushButton* ok = box.addButton(QMessageBox::Ok);
    EXPECT_EQ(ok->text().remove(QLatin1Char('&')), QString::fromUtf8("确定"));

    // The catalogue's own words, "撤消" for undo among them.
    const char* expected[] = { "撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选" };
    auto* input = dynamic_cast<platform::detail::LineBox*>(WidgetOf(编辑框2));
    ASSERT_NE(input, nullptr);
    QPlainTextEdit multiLine; // the history box's kind once it has turned multi-line
    const std::unique_ptr<QMenu> menus[] = {
        std::unique_ptr<QMenu>(input->createStandardContextMenu()),
        std::unique_ptr<QMenu>(multiLine.createStandardContextMenu()),
    };
    for (const auto& menu : menus) {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        const QString joined = texts.join(QLatin1Char('|'));
        for (const char* word : expected)
            EXPECT_TRUE(joined.contains(QString::fromUtf8(word)))
                << word << " in " << joined.toStdString();
    }
}

} // namespace
