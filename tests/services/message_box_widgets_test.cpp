// ShowMessageBox on the Qt backend's box: its buttons, icon and default, which button gives which
// result, modality, and the clipboard copy. A timer answers each box from inside the box's own
// loop.
#include "app/frame.h"
#include "app/load_window.h"
#include "platform/qt/detail/line_box.h"
#include "services/message_box.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/message_box_driver.h"
#include "tests/support/qt_input.h"
#include "tests/support/test_definitions.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using namespace std::string_view_literals;
using services::ShowMessageBox;
using services::Value;
using support::ClickButton;
using support::MessageBoxDriver;
using Button = QMessageBox::StandardButton;

// The standard buttons of the box, sorted: the order on screen follows the desktop's conventions,
// not the order of the style's button set.
std::vector<Button> ButtonsOf(const QMessageBox& box)
{
    // Each button's standard role is collected and sorted by its enum value, so comparisons ignore
    // where the buttons sit on screen.
    std::vector<Button> buttons;
    for (QAbstractButton* button : box.buttons())
        buttons.push_back(box.standardButton(button));
    std::sort(buttons.begin(), buttons.end());
    return buttons;
}

// A click that goes the way a user's does, through the window system, so that modality applies
// to it (an event sent straight to the widget would pass any modal box by).
void ClickAsUser(QWidget* widget)
{
    QWidget* window = widget->window();
    // The click is sent to the top-level window's native handle at the widget's centre, mapped
    // into that window's coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
        widget->mapTo(window, widget->rect().center()));
}

TEST(MessageBox, PlainBoxShowsDefaultTitleMessageAndOneOkButton)
{
    const std::string message = Gbk("你还没有输入信息！");
    QString title;
    QString text;
    std::vector<Button> buttons;
    // Start values are the opposite of what is expected, so a check cannot pass by default, and
    // ASSERT_TRUE(driver.Acted()) rules out a callback that never ran.
    QMessageBox::Icon icon = QMessageBox::Critical;
    bool modal = false;
    bool onTop = true;
    // The callback runs while the box is open inside ShowMessageBox's call; everything about the
    // box is read there, and it ends the box by clicking a button.
    MessageBoxDriver driver([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        buttons = ButtonsOf(box);
        icon = box.icon();
        modal = QApplication::activeModalWidget() == &box;
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        ClickButton(box, Button::Ok);
    });

    EXPECT_EQ(ShowMessageBox(std::string_view(message), 0), services::kResultOk);

    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(title, QString::fromUtf8("信息："));
    EXPECT_EQ(text, QString::fromUtf8("你还没有输入信息！"));
    EXPECT_EQ(buttons, std::vector<Button> { Button::Ok });
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    // Task modality: the box holds the input of the whole program, without staying above others.
    EXPECT_TRUE(modal);
    EXPECT_FALSE(onTop);
}

TEST(MessageBox, StyleChoosesButtonsIconAndDefaultAndTheClickedButtonGivesTheResult)
{
    struct Row
    {
        const char* name;
        std::int32_t style;
        std::vector<Button> buttons;
        Button defaultButton;
        QMessageBox::Icon icon;
        Button click;
        std::int32_t result;
    };
    // The default is the first button of the set unless the style picks another, as the two rows
    // with 0x104 and 0x203 do; the icon follows the style as well.
    const std::vector<Row> rows = {
        { "OK", 0x0, { Button::Ok }, Button::Ok, QMessageBox::NoIcon, Button::Ok, 0 },
        { "OK/Cancel, Cancel", 0x1, { Button::Ok, Button::Cancel }, Button::Ok, QMessageBox::NoIcon,
            Button::Cancel, 1 },
        { "OK/Cancel, OK", 0x1, { Button::Ok, Button::Cancel }, Button::Ok, QMessageBox::NoIcon,
            Button::Ok, 0 },
        { "Abort/Retry/Ignore, Abort", 0x2, { Button::Abort, Button::Retry, Button::Ignore },
            Button::Abort, QMessageBox::NoIcon, Button::Abort, 2 },
        { "Abort/Retry/Ignore, Retry", 0x2, { Button::Abort, Button::Retry, Button::Ignore },
            Button::Abort, QMessageBox::NoIcon, Button::Retry, 3 },
        { "Abort/Retry/Ignore, Ignore", 0x2, { Button::Abort, Button::Retry, Button::Ignore },
            Button::Abort, QMessageBox::NoIcon, Button::Ignore, 4 },
        { "Yes/No/Cancel, Cancel", 0x3, { Button::Yes, Button::No, Button::Cancel }, Button::Yes,
            QMessageBox::NoIcon, Button::Cancel, 1 },
        { "Yes/No, Yes", 0x4, { Button::Yes, Button::No }, Button::Yes, QMessageBox::NoIcon,
            Button::Yes, 5 },
        { "Yes/No, No", 0x4, { Button::Yes, Button::No }, Button::Yes, QMessageBox::NoIcon,
            Button::No, 6 },
        { "Retry/Cancel, Retry", 0x5, { Button::Retry, Button::Cancel }, Button::Retry,
            QMessageBox::NoIcon, Button::Retry, 3 },
        { "second button default", 0x104, { Button::Yes, Button::No }, Button::No,
            QMessageBox::NoIcon, Button::Yes, 5 },
        { "third button default", 0x203, { Button::Yes, Button::No, Button::Cancel },
            Button::Cancel, QMessageBox::NoIcon, Button::No, 6 },
        { "stop icon", 0x10, { Button::Ok }, Button::Ok, QMessageBox::Critical, Button::Ok, 0 },
        { "question icon", 0x24, { Button::Yes, Button::No }, Button::Yes, QMessageBox::Question,
            Button::No, 6 },
        { "exclamation icon", 0x31, { Button::Ok, Button::Cancel }, Button::Ok,
            QMessageBox::Warning, Button::Cancel, 1 },
        { "information icon", 0x40, { Button::Ok }, Button::Ok, QMessageBox::Information,
            Button::Ok, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset for each row, so a value cannot carry over from the previous box.
        std::vector<Button> buttons;
        Button defaultButton = Button::NoButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        MessageBoxDriver driver([&](QMessageBox& box) {
            buttons = ButtonsOf(box);
            defaultButton = box.standardButton(box.defaultButton());
            icon = box.icon();
            ClickButton(box, row.click);
        });

        EXPECT_EQ(ShowMessageBox("text"sv, row.style), row.result);

        ASSERT_TRUE(driver.Acted());
        // The expected buttons are sorted the same way ButtonsOf sorts them.
        std::vector<Button> expectedButtons = row.buttons;
        std::sort(expectedButtons.begin(), expectedButtons.end());
        EXPECT_EQ(buttons, expectedButtons);
        EXPECT_EQ(defaultButton, row.defaultButton);
        EXPECT_EQ(icon, row.icon);
    }
}

TEST(MessageBox, SystemModalityIsKeptAndTheBoxStaysOnTop)
{
    bool modal = false;
    bool onTop = false;
    MessageBoxDriver driver([&](QMessageBox& box) {
        modal = QApplication::activeModalWidget() == &box;
        onTop = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        ClickButton(box, Button::Yes);
    });

    // 0x1004 is the table's Yes/No set with the system-modal bit, so the clicked Yes must come
    // back as kResultYes.
    EXPECT_EQ(ShowMessageBox("text"sv, 0x1004), services::kResultYes);

    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(modal);
    EXPECT_TRUE(onTop);
}

// While the box is open the window takes no click and no key, and none of them reaches a handler
// after the box has closed either.
TEST(MessageBox, WindowTakesNoInputWhileTheBoxIsOpen)
{
    using app::EventNumber;
    using support::kInputBoxUnit;
    using support::kSendButtonUnit;
    // The window must be active, with the focus in the input box, before the box opens; otherwise
    // the key presses below would not be aimed at it in the first place.
    support::InitAndLoad(support::ChatShapedWindow());
    QWidget* window = support::UnitWidget(support::kWindowUnit);
    QWidget* send = support::UnitWidget(kSendButtonUnit);
    auto* input = dynamic_cast<platform::detail::LineBox*>(support::UnitWidget(kInputBoxUnit));
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(support::WaitUntilActive(window));
    input->setFocus();
    QApplication::processEvents();
    // Every mouse-button, key and click event of any unit of the window.
    const auto inputCalls = [] {
        return std::count_if(support::HandlerLog().begin(), support::HandlerLog().end(),
            [](const support::HandlerCall& call) {
                switch (call.event) {
                case EventNumber::leftButtonDown:
                case EventNumber::leftButtonUp:
                case EventNumber::keyPressed:
                case EventNumber::keyReleased:
                case EventNumber::character:
                    return true;
                default:
                    return call.unit == kSendButtonUnit && call.event == EventNumber::clicked;
                }
            });
    };
    // Only handler calls made from here on are counted.
    support::HandlerLog().clear();

    bool modal = false;
    MessageBoxDriver driver([&](QMessageBox& box) {
        modal = QApplication::activeModalWidget() == &box;
        // The click and keys are sent while the box is open, and processEvents delivers them
        // before the box is closed.
        ClickAsUser(send);
        QTest::keyClick(window->windowHandle(), Qt::Key_A);
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        QApplication::processEvents();
        ClickButton(box, Button::Ok);
    });
    EXPECT_EQ(ShowMessageBox("text"sv), services::kResultOk);
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(modal);
    // Anything queued during the box gets time to reach a handler after it closes, so the zero
    // below also covers late delivery.
    QTest::qWait(50);

    EXPECT_EQ(inputCalls(), 0);
    EXPECT_EQ(input->text(), QString());

    // The same click and key without a box do reach the window.
    ClickAsUser(send);
    input->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(support::CallsOf(kSendButtonUnit, EventNumber::clicked).size(), 1u);
    EXPECT_EQ(support::CallsOf(kInputBoxUnit, EventNumber::keyPressed).size(), 1u);
    // One key press is counted and one character is entered, so the key was delivered once.
    EXPECT_EQ(input->text(), QStringLiteral("a"));
}

TEST(MessageBox, CtrlCCopiesTitleAndTextAndLeavesTheBoxOpen)
{
    const std::string message = Gbk("当前没有聊天记录！");
    // The clipboard is cleared first, so text left there before the test cannot satisfy the
    // checks.
    QApplication::clipboard()->clear();
    QString copied;
    bool stillOpen = false;
    MessageBoxDriver driver([&](QMessageBox& box) {
        // Typed into the box as a user does, so the key reaches whichever button has the focus.
        QTest::keyClick(box.windowHandle(), Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        // The box is checked for visibility before the OK click, since Ctrl+C must not close it.
        stillOpen = box.isVisible();
        ClickButton(box, Button::Ok);
    });

    EXPECT_EQ(ShowMessageBox(std::string_view(message)), services::kResultOk);

    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(stillOpen);
    const QString title = QString::fromUtf8("信息：");
    const QString text = QString::fromUtf8("当前没有聊天记录！");
    EXPECT_TRUE(copied.contains(title)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(text)) << copied.toStdString();
    // The title must appear before the text in what was copied.
    EXPECT_LT(copied.indexOf(title), copied.indexOf(text));
}

} // namespace
