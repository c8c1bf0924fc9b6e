#include "platform/qt/detail/dialog_font.h"

#include <QApplication>

namespace platform::detail {

namespace {
// Nine points at 96 dots per inch: the size of the toolkit's own default font.
constexpr int kDialogFontPixels = 12;
} // namespace

QFont DialogFont()
{
    // Only the family is taken from the desktop; weight, slant and size stay the default's.
    QFont font(QApplication::font().family());
    font.setPixelSize(kDialogFontPixels);
    return font;
}

} // namespace platform::detail
