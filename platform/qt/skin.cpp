// The control skin: a light palette for the whole application and a short application-wide
// style sheet for the frames and faces of push buttons, group boxes and edit boxes. Both reach
// every widget that exists and every one created later, message boxes and a replaced edit box
// included. The palette matters as much as the sheet: under a dark desktop the sheet alone would
// put white edit boxes and light buttons beside the desktop's dark window background and the
// label's text, so with the skin on every colour of every window is the skin's, and with it off
// every colour is the desktop's again.
#include "platform/skin.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>

namespace platform {

namespace {

struct Scheme
{
    QRgb frame;     // edit-box and group-box frames
    QRgb face;      // button face
    QRgb faceLight; // top of the button face
    QRgb hover;     // button face under the mouse
    QRgb pressed;
    QRgb focus; // frame of the focused control, and the selection
};

constexpr Scheme kSchemes[] = {
    // Blue.
    { qRgb(123, 158, 189), qRgb(214, 228, 242), qRgb(244, 249, 255), qRgb(255, 231, 162),
        qRgb(186, 208, 232), qRgb(51, 102, 170) },
    // Olive green.
    { qRgb(164, 185, 127), qRgb(226, 233, 207), qRgb(250, 252, 243), qRgb(255, 231, 162),
        qRgb(204, 217, 174), qRgb(98, 122, 56) },
    // Silver.
    { qRgb(198, 197, 215), qRgb(229, 229, 236), qRgb(252, 252, 254), qRgb(255, 231, 162),
        qRgb(210, 210, 222), qRgb(104, 102, 134) },
};

// The classic light button face, the same grey as the toolkit's own light palette.
constexpr QRgb kButtonFace = qRgb(239, 239, 239);

std::int32_t g_currentSkin = 0;

// Black texts on the light button face and on white edit boxes; the selection in the scheme's
// focus colour.
QPalette PaletteFor(const Scheme& scheme)
{
    QPalette palette { QColor(kButtonFace) };
    const QColor focus(scheme.focus);
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Highlight, focus);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, Qt::gray);
    return palette;
}

QString Css(QRgb colour)
{
    return QColor(colour).name(); // #rrggbb
}

QString StyleSheetFor(const Scheme& scheme)
{
    return QStringLiteral(
        "QPushButton { border: 1px solid %1; border-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %2);"
        " padding: 2px 4px; color: black; }"
        "QPushButton:hover { background: %4; }"
        "QPushButton:pressed { background: %5; }"
        "QPushButton:focus { border: 1px solid %6; }"
        "QPushButton:disabled { color: gray; }"
        "QGroupBox { border: 1px solid %1; border-radius: 3px; margin-top: 0px; }"
        "QLineEdit, QPlainTextEdit { border: 1px solid %1; background: white; color: black; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %6; }")
        .arg(Css(scheme.frame), Css(scheme.face), Css(scheme.faceLight), Css(scheme.hover),
            Css(scheme.pressed), Css(scheme.focus));
}

} // namespace

std::int32_t SetSkin(std::int32_t style)
{
    auto* application = qobject_cast<QApplication*>(QApplication::instance());
    if (!application)
        return 0;
    if (style < 1 || style > 3) {
        application->setStyleSheet(QString());
        // A palette that sets no colour of its own gives the application the desktop's back.
        QApplication::setPalette(QPalette());
        g_currentSkin = 0;
        return 0;
    }
    QApplication::setPalette(PaletteFor(kSchemes[style - 1]));
    application->setStyleSheet(StyleSheetFor(kSchemes[style - 1]));
    g_currentSkin = style;
    return 1;
}

std::int32_t CurrentSkin()
{
    return g_currentSkin;
}

} // namespace platform
