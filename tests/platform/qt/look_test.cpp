// The window's look under the desktop's settings, in process: the skin's colours against a dark
// desktop palette, the desktop's colours back when the skin is off, and the fixed-size dialog
// font under a large desktop font.
#include "platform/controls.h"
#include "platform/skin.h"
#include "platform/window.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/qt_input.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace {

double Luminance(QColor colour)
{
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double Contrast(QColor first, QColor second)
{
    // By value: minmax of two temporaries would hand back references to them.
    const double one = Luminance(first);
    const double other = Luminance(second);
    const double darker = std::min(one, other);
    const double lighter = std::max(one, other);
    return (lighter + 0.05) / (darker + 0.05);
}

// A desktop's dark scheme: light texts on dark faces.
QPalette DarkDesktopPalette()
{
    return QPalette(QColor(0x42, 0x42, 0x45), QColor(0x30, 0x2f, 0x2e));
}

struct Painted
{
    QColor background; // the most common colour
    QColor text;       // the colour of most contrast against it
};

Painted Colours(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const auto mode = std::max_element(counts.begin(), counts.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    Painted painted { QColor(mode->first), QColor(mode->first) };
    for (const auto& [rgb, count] : counts)
        if (Contrast(QColor(rgb), painted.background) > Contrast(painted.text, painted.background))
            painted.text = QColor(rgb);
    return painted;
}

// The chat window's group box row in miniature: a window with a label and a button on it.
class Look : public testing::Test
{
protected:
    void SetUp() override
    {
        m_desktopPalette = QApplication::palette();
        m_desktopStyle = QApplication::style();
        m_desktopFont = QApplication::font();
        m_window = platform::CreateTopLevelWindow({ .outer = { 0, 0, 375, 345 } });
        m_label
            = Create(platform::ControlType::label, { 107, 231, 216, 255 }, "回车键也可发送信息");
        m_button = Create(platform::ControlType::pushButton, { 11, 228, 99, 256 }, "清空聊天记录");
    }
    void TearDown() override
    {
        platform::DestroyWindow(m_window);
        platform::SetSkin(0);
        QApplication::setPalette(QPalette());
        QApplication::setFont(m_desktopFont);
    }

    platform::WindowId Create(platform::ControlType type, platform::Rect rect, const char* text)
    {
        const std::string gbk = Gbk(text);
        const platform::WindowId control = platform::CreateControl(
            { .type = type, .parent = m_window, .rect = rect, .text = gbk });
        platform::ShowWindow(control, platform::ShowMode::withoutActivating);
        return control;
    }

    // The control as it shows in the window, whatever lies behind it.
    Painted LookOf(platform::WindowId control) const
    {
        const QWidget* widget = support::WidgetOf(control);
        QWidget* window = support::WidgetOf(m_window);
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        return Colours(window->grab(area).toImage());
    }

    QPalette m_desktopPalette;
    const QStyle* m_desktopStyle = nullptr;
    QFont m_desktopFont;
    platform::WindowId m_window {};
    platform::WindowId m_label {};
    platform::WindowId m_button {};
};

TEST_F(Look, EveryTextReadsOnItsBackgroundUnderADarkDesktopWithTheSkinOnAndOff)
{
    constexpr double kLeastContrast = 4.5;
    QApplication::setPalette(DarkDesktopPalette());
    for (const std::int32_t skin : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        platform::SetSkin(skin);
        if (skin == 0)
            QApplication::setPalette(DarkDesktopPalette());
        const Painted label = LookOf(m_label);
        const Painted button = LookOf(m_button);
        EXPECT_GE(Contrast(label.text, label.background), kLeastContrast)
            << qPrintable(label.text.name()) << " on " << qPrintable(label.background.name());
        EXPECT_GE(Contrast(button.text, button.background), kLeastContrast)
            << qPrintable(button.text.name()) << " on " << qPrintable(button.background.name());
        // The label stands on the window's face, of the same palette as everything else.
        const QColor windowFace
            = support::WidgetOf(m_window)->grab(QRect(2, 2, 1, 1)).toImage().pixel(0, 0);
        EXPECT_EQ(label.background.name().toStdString(), windowFace.name().toStdString());
        if (skin == 0)
            continue; // The rest is the desktop's palette, not ours to judge.
        const QPalette palette = QApplication::palette();
        for (const auto& [text, background] :
            { std::pair { QPalette::WindowText, QPalette::Window },
                { QPalette::ButtonText, QPalette::Button }, { QPalette::Text, QPalette::Base },
                { QPalette::HighlightedText, QPalette::Highlight } })
            EXPECT_GE(Contrast(palette.color(text), palette.color(background)), kLeastContrast)
                << "palette roles " << text << " on " << background;
    }
}

TEST_F(Look, TakingTheSkinOffGivesTheDesktopItsColoursBack)
{
    platform::SetSkin(1);
    EXPECT_NE(QApplication::palette(), m_desktopPalette);
    EXPECT_NE(QApplication::style(), m_desktopStyle);
    platform::SetSkin(0);
    EXPECT_EQ(QApplication::palette(), m_desktopPalette);
    EXPECT_EQ(QApplication::style(), m_desktopStyle);
}

TEST_F(Look, ControlsKeepTheDefaultDialogFontUnderALargeDesktopFont)
{
    const QFont defaultFont = support::WidgetOf(m_button)->font();
    QFont large = m_desktopFont;
    large.setPointSize(14);
    QApplication::setFont(large);
    platform::SetSkin(1);
    const platform::WindowId later
        = Create(platform::ControlType::pushButton, { 211, 6, 259, 34 }, "抖一抖");
    for (const platform::WindowId control : { m_window, m_label, m_button, later }) {
        const QWidget* widget = support::WidgetOf(control);
        EXPECT_EQ(QFontInfo(widget->font()).pixelSize(), QFontInfo(defaultFont).pixelSize());
    }
    // The longest caption fits its button with room for the frame and the padding.
    const QWidget* button = support::WidgetOf(m_button);
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(QString::fromUtf8("清空聊天记录")),
        button->width() - 10);
}

} // namespace
