// The control skin as an application-wide style sheet: it reaches every push button, group box
// and edit box that exists and every one created later, message boxes included, and leaves the
// self-drawn label and the window frame alone. An empty sheet takes it off again.
#include "platform/skin.h"

#include <QApplication>
#include <QString>

namespace platform {

namespace {

struct Scheme
{
    const char* frame;     // edit-box and group-box frames
    const char* face;      // button face
    const char* faceLight; // top of the button face
    const char* hover;     // button face under the mouse
    const char* pressed;
    const char* focus; // frame of the focused control
};

constexpr Scheme kSchemes[] = {
    // Blue.
    { "rgb(123,158,189)", "rgb(214,228,242)", "rgb(244,249,255)", "rgb(255,231,162)",
        "rgb(186,208,232)", "rgb(51,102,170)" },
    // Olive green.
    { "rgb(164,185,127)", "rgb(226,233,207)", "rgb(250,252,243)", "rgb(255,231,162)",
        "rgb(204,217,174)", "rgb(98,122,56)" },
    // Silver.
    { "rgb(198,197,215)", "rgb(229,229,236)", "rgb(252,252,254)", "rgb(255,231,162)",
        "rgb(210,210,222)", "rgb(120,118,150)" },
};

std::int32_t g_currentSkin = 0;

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
        .arg(QLatin1String(scheme.frame), QLatin1String(scheme.face),
            QLatin1String(scheme.faceLight), QLatin1String(scheme.hover),
            QLatin1String(scheme.pressed), QLatin1String(scheme.focus));
}

} // namespace

std::int32_t SetSkin(std::int32_t style)
{
    auto* application = qobject_cast<QApplication*>(QApplication::instance());
    if (!application)
        return 0;
    if (style < 1 || style > 3) {
        application->setStyleSheet(QString());
        g_currentSkin = 0;
        return 0;
    }
    application->setStyleSheet(StyleSheetFor(kSchemes[style - 1]));
    g_currentSkin = style;
    return 1;
}

std::int32_t CurrentSkin()
{
    return g_currentSkin;
}

} // namespace platform
