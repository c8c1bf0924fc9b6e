// Inside the platform layer only: the style that draws the control skin over the desktop's style.
#pragma once

#include <optional>

#include <QColor>
#include <QProxyStyle>

namespace platform::detail {

// The colours of one scheme of the skin.
struct SkinColours
{
    QRgb frame;     // frames of buttons, group boxes and edit boxes
    QRgb face;      // bottom of the button face
    QRgb faceLight; // top of the button face
    QRgb hover;     // button face under the mouse
    QRgb pressed;   // button face while the button is held down
    QRgb focus;     // frame of the focused control, and the selection
};

// Draws push buttons (a one-pixel frame with rounded corners round a face that fades from light
// at the top to the scheme's face at the bottom, black captions), title-less group boxes (the
// same frame) and edit boxes (a square frame round a white field) in a scheme's colours, and
// everything else as the style it wraps. A focused control's frame takes the focus colour.
// Push-button sizes are the caption plus two pixels above and below and four at the sides,
// inside the frame, which is what message boxes lay their buttons out by.
//
// While it wears no colours it is a plain proxy: the wrapped style still calls back through it.
class SkinStyle : public QProxyStyle
{
public:
    // Wraps desktopStyle and owns it.
    SkinStyle(QStyle* desktopStyle, const SkinColours& colours);

    // The colours to draw with; none makes every call go to the wrapped style unchanged.
    void Wear(std::optional<SkinColours> colours);

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
        const QWidget* widget) const override;
    QRect subElementRect(
        SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
        SubControl subControl, const QWidget* widget) const override;

private:
    void DrawButton(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawButtonFace(const QStyleOption* option, QPainter* painter) const;
    void DrawButtonCaption(
        const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawGroupBox(
        const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    QColor FrameColour(const QStyleOption* option) const;

    std::optional<SkinColours> m_colours;
};

// Makes the application draw in the skin's style with these colours, wrapping the style it has
// (which it keeps, for RemoveSkinStyle); while the skin style is already the application's, only
// the colours change and every widget is repainted. Reaches every widget that exists and every
// one created later.
void ApplySkinStyle(const SkinColours& colours);
// Gives the application back the style it had before ApplySkinStyle, the same object, and every
// widget its look. Does nothing while the skin style is not the application's.
void RemoveSkinStyle();

} // namespace platform::detail
