// The skin as it is painted, in process: button faces, frames and captions in each scheme and
// state, edit-box and group-box frames, the size message boxes give their buttons, and the
// desktop's own style back once the skin is off.
#include "platform/controls.h"
#include "platform/skin.h"
#include "platform/window.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

namespace {

// The look users know, scheme by scheme.
struct SchemeLook
{
    std::int32_t skin;
    QRgb frame;
    QRgb face;
    QRgb faceLight;
    QRgb hover;
    QRgb pressed;
    QRgb focus;
};

constexpr SchemeLook kSchemeLooks[] = {
    { 1, qRgb(123, 158, 189), qRgb(214, 228, 242), qRgb(244, 249, 255), qRgb(255, 231, 162),
        qRgb(186, 208, 232), qRgb(51, 102, 170) },
    { 2, qRgb(164, 185, 127), qRgb(226, 233, 207), qRgb(250, 252, 243), qRgb(255, 231, 162),
        qRgb(204, 217, 174), qRgb(98, 122, 56) },
    { 3, qRgb(198, 197, 215), qRgb(229, 229, 236), qRgb(252, 252, 254), qRgb(255, 231, 162),
        qRgb(210, 210, 222), qRgb(104, 102, 134) },
};

std::string Name(QRgb colour)
{
    return QColor(colour).name().toStdString();
}

// Whether two colours are within a step or two of each other on every channel (a gradient's
// rows may round either way).
bool Near(QRgb one, QRgb other)
{
    constexpr int kSteps = 2;
    return std::abs(qRed(one) - qRed(other)) <= kSteps
        && std::abs(qGreen(one) - qGreen(other)) <= kSteps
        && std::abs(qBlue(one) - qBlue(other)) <= kSteps;
}

class Skin : public testing::Test
{
protected:
    void SetUp() override
    {
        m_window = platform::CreateTopLevelWindow({ .outer = { 0, 0, 375, 345 } });
        platform::ShowWindow(m_window, platform::ShowMode::show);
    }
    void TearDown() override
    {
        platform::DestroyWindow(m_window);
        platform::SetSkin(0);
    }

    QWidget* Create(platform::ControlType type, platform::Rect rect, const char* text = "")
    {
        const std::string gbk = Gbk(text);
        const platform::WindowId control = platform::CreateControl(
            { .type = type, .parent = m_window, .rect = rect, .text = gbk });
        platform::ShowWindow(control, platform::ShowMode::withoutActivating);
        return support::WidgetOf(control);
    }

    static QImage Look(QWidget* widget) { return widget->grab().toImage(); }

    platform::WindowId m_window {};
};

TEST_F(Skin, ButtonFaceFrameAndCaptionFollowTheButtonsStateInEveryScheme)
{
    enum class State { normal, hover, pressed, focused, disabled };
    QWidget* button
        = Create(platform::ControlType::pushButton, { 11, 228, 99, 256 }, "清空聊天记录");
    ASSERT_TRUE(support::WaitUntilActive(support::WidgetOf(m_window)));
    for (const SchemeLook& scheme : kSchemeLooks) {
        platform::SetSkin(scheme.skin);
        for (const State state :
            { State::normal, State::hover, State::pressed, State::focused, State::disabled }) {
            SCOPED_TRACE(testing::Message()
                << "skin " << scheme.skin << ", state " << static_cast<int>(state));
            button->setEnabled(state != State::disabled);
            // The mouse over the button, or away in the window's corner.
            if (state == State::hover)
                QTest::mouseMove(button, button->rect().center());
            else
                QTest::mouseMove(support::WidgetOf(m_window), QPoint(2, 2));
            QApplication::processEvents();
            static_cast<QPushButton*>(button)->setDown(state == State::pressed);
            if (state == State::focused)
                button->setFocus();
            else
                button->clearFocus();
            const QImage look = Look(button);
            const int middle = look.width() / 2;
            const int bottom = look.height() - 1;
            // The frame runs along the edge pixels, with rounded corners.
            const QRgb frame = state == State::focused ? scheme.focus : scheme.frame;
            for (const QPoint edge :
                { QPoint(middle, 0), QPoint(middle, bottom), QPoint(0, look.height() / 2) })
                EXPECT_EQ(Name(look.pixel(edge)), Name(frame))
                    << "at " << edge.x() << "," << edge.y();
            EXPECT_NE(Name(look.pixel(0, 0)), Name(frame)) << "a square corner";
            // The face just inside the frame, left of the caption.
            const QRgb top = look.pixel(3, 1);
            const QRgb low = look.pixel(3, bottom - 1);
            switch (state) {
            case State::hover:
                EXPECT_EQ(Name(top), Name(scheme.hover));
                EXPECT_EQ(Name(low), Name(scheme.hover));
                break;
            case State::pressed:
                EXPECT_EQ(Name(top), Name(scheme.pressed));
                EXPECT_EQ(Name(low), Name(scheme.pressed));
                break;
            default:
                EXPECT_TRUE(Near(top, scheme.faceLight)) << Name(top);
                EXPECT_TRUE(Near(low, scheme.face)) << Name(low);
                break;
            }
            // The caption's full strokes: black, mid grey while disabled.
            QRgb darkest = qRgb(255, 255, 255);
            for (int y = 3; y < look.height() - 3; ++y)
                for (int x = 5; x < look.width() - 5; ++x)
                    if (qGray(look.pixel(x, y)) < qGray(darkest))
                        darkest = look.pixel(x, y);
            const QRgb caption = state == State::disabled ? qRgb(128, 128, 128) : qRgb(0, 0, 0);
            EXPECT_EQ(Name(darkest), Name(caption));
        }
    }
}

TEST_F(Skin, EditBoxesHaveASquareFrameRoundAWhiteFieldAndGroupBoxesARoundedOne)
{
    struct Row
    {
        const char* name;
        platform::ControlType type;
        platform::Rect rect;
        bool takesFocus;
        bool rounded;
    };
    const Row rows[] = {
        { "single-line box", platform::ControlType::singleLineEdit, { 11, 266, 359, 313 }, true,
            false },
        { "multi-line box", platform::ControlType::multiLineEdit, { 11, 6, 359, 220 }, true,
            false },
        { "group box", platform::ControlType::groupBox, { 6, 222, 364, 262 }, false, true },
    };
    ASSERT_TRUE(support::WaitUntilActive(support::WidgetOf(m_window)));
    const SchemeLook& scheme = kSchemeLooks[0];
    platform::SetSkin(scheme.skin);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* control = Create(row.type, row.rect);
        for (const bool focused : { false, true }) {
            if (focused && !row.takesFocus)
                continue;
            SCOPED_TRACE(focused ? "focused" : "not focused");
            if (focused)
                control->setFocus();
            const QImage look = Look(control);
            const QRgb frame = focused ? scheme.focus : scheme.frame;
            const int right = look.width() - 1;
            const int bottom = look.height() - 1;
            for (const QPoint edge :
                { QPoint(look.width() / 2, 0), QPoint(right, look.height() / 2),
                    QPoint(look.width() / 2, bottom), QPoint(0, look.height() / 2) })
                EXPECT_EQ(Name(look.pixel(edge)), Name(frame))
                    << "at " << edge.x() << "," << edge.y();
            EXPECT_EQ(Name(look.pixel(0, 0)) == Name(frame), !row.rounded) << "the corner";
            if (row.takesFocus) {
                EXPECT_EQ(Name(look.pixel(1, 1)), Name(qRgb(255, 255, 255))) << "the field";
            }
        }
    }
}

TEST_F(Skin, MessageBoxButtonsAreTheirCaptionWithTheSkinsPadding)
{
    platform::SetSkin(1);
    QMessageBox box(QMessageBox::Information, QStringLiteral("T"), QStringLiteral("text"),
        QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Ok)->setText(QString::fromUtf8("确定"));
    for (QAbstractButton* button : box.buttons()) {
        SCOPED_TRACE(button->text().toStdString());
        // Two pixels above and below the caption and four at its sides, inside a one-pixel frame.
        const QSize caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        EXPECT_EQ(button->sizeHint(), caption + QSize(10, 6));
    }
}

TEST_F(Skin, TakingTheSkinOffGivesTheDesktopStyleBackAndKeepsItWorking)
{
    // A desktop style that does not track the mouse over buttons itself, so that the skin's own
    // hover tracking shows, and goes with the skin.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QStyle* desktop = QApplication::style();
    QWidget* button = Create(platform::ControlType::pushButton, { 11, 228, 99, 256 }, "发送");
    ASSERT_FALSE(button->testAttribute(Qt::WA_Hover));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        platform::SetSkin(1);
        QStyle* skin = QApplication::style();
        EXPECT_NE(skin, desktop);
        EXPECT_TRUE(button->testAttribute(Qt::WA_Hover));
        // Another scheme changes the colours, not the style: no style wrapped twice.
        platform::SetSkin(3);
        EXPECT_EQ(QApplication::style(), skin);
        EXPECT_EQ(Name(Look(button).pixel(button->width() / 2, 0)), Name(kSchemeLooks[2].frame));
        platform::SetSkin(0);
        EXPECT_EQ(QApplication::style(), desktop);
        EXPECT_FALSE(button->testAttribute(Qt::WA_Hover));
        // Painted by the desktop style again, which still calls through the proxy it had.
        EXPECT_NE(Name(Look(button).pixel(button->width() / 2, 0)), Name(kSchemeLooks[2].frame));
        const QWidget* later
            = Create(platform::ControlType::pushButton, { 111, 228, 199, 256 }, "抖一抖");
        EXPECT_EQ(later->style(), desktop);
    }
}

} // namespace
