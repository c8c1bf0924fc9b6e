// The control skin: a light palette for the whole application, and a style over the desktop's
// that draws the frames and faces of push buttons, group boxes and edit boxes in the scheme's
// colours. Both reach every widget that exists and every one created later, message boxes and a
// replaced edit box included. The palette matters as much as the style: under a dark desktop the
// style alone would put white edit boxes and light buttons beside the desktop's dark window
// background and the label's text, so with the skin on every colour of every window is the
// skin's, and with it off every colour, and the look, is the desktop's again.
#include "platform/skin.h"

#include "platform/qt/detail/skin_style.h"
#include "platform/testing.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace platform {

namespace {

constexpr detail::SkinColours kSchemes[] = {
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
QPalette PaletteFor(const detail::SkinColours& scheme)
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

} // namespace

std::int32_t SetSkin(std::int32_t style)
{
    auto* application = qobject_cast<QApplication*>(QApplication::instance());
    if (!application)
        return 0;
    if (style < 1 || style > 3) {
        detail::RemoveSkinStyle();
        // A palette that sets no colour of its own gives the application the desktop's back.
        QApplication::setPalette(QPalette());
        g_currentSkin = 0;
        return 0;
    }
    detail::ApplySkinStyle(kSchemes[style - 1]);
    QApplication::setPalette(PaletteFor(kSchemes[style - 1]));
    g_currentSkin = style;
    return 1;
}

std::int32_t CurrentSkin()
{
    return g_currentSkin;
}

} // namespace platform
