#include "platform/qt/detail/skin_style.h"

#include "platform/qt/detail/line_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOption>

namespace platform::detail {

namespace {

constexpr int kFrameWidth = 1;
constexpr qreal kCornerRadius = 3;
// Inside the frame, round the caption.
constexpr int kButtonPaddingX = 4;
constexpr int kButtonPaddingY = 2;
// A disabled caption: mid grey, darker than the palette's disabled text, so that it still reads
// on the light face.
constexpr QRgb kDisabledCaption = qRgb(128, 128, 128);

// The one skin style of the process. Once made, it lives as long as the style it wraps: that
// style calls back through its proxy for the rest of its life, and cannot be told to stop, so
// the proxy must not be deleted before it.
QPointer<SkinStyle> g_skinStyle;

bool IsPushButton(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget);
}

bool IsGroupBox(const QWidget* widget)
{
    return qobject_cast<const QGroupBox*>(widget);
}

bool IsLineEdit(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || dynamic_cast<const LineBox*>(widget);
}

bool IsPlainTextEdit(const QWidget* widget)
{
    return qobject_cast<const QPlainTextEdit*>(widget);
}

bool IsFramedBySkin(const QWidget* widget)
{
    return IsPushButton(widget) || IsGroupBox(widget) || IsLineEdit(widget)
        || IsPlainTextEdit(widget);
}

// The inside of a frame whose one-pixel line runs along the rectangle's edge pixels, for a fill
// under it: the corners are those of the line's middle.
QPainterPath RoundedField(const QRect& rect)
{
    constexpr qreal kHalf = kFrameWidth / 2.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(kHalf, kHalf, -kHalf, -kHalf), kCornerRadius - kHalf,
        kCornerRadius - kHalf);
    return path;
}

// A one-pixel frame on the rectangle's edge pixels, square or with rounded corners. The straight
// runs are filled rectangles, so that they stay whole lines at fractional scale factors too.
void DrawFrame(QPainter* painter, const QRect& rect, QColor colour, qreal radius)
{
    const QRectF outer(rect);
    const qreal width = kFrameWidth;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawRect(
        QRectF(outer.left() + radius, outer.top(), outer.width() - 2 * radius, width));
    painter->drawRect(
        QRectF(outer.left() + radius, outer.bottom() - width, outer.width() - 2 * radius, width));
    painter->drawRect(
        QRectF(outer.left(), outer.top() + radius, width, outer.height() - 2 * radius));
    painter->drawRect(
        QRectF(outer.right() - width, outer.top() + radius, width, outer.height() - 2 * radius));
    if (radius > 0) {
        // Each corner is two eighths of a circle, one from each edge that meets there, with
        // square ends that overlap where they meet and run into the straight edges: the corner
        // is as dense as the edges.
        painter->setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        painter->setBrush(Qt::NoBrush);
        const qreal diameter = 2 * radius - width;
        const qreal inset = width / 2;
        const qreal right = outer.right() - inset - diameter;
        const qreal bottom = outer.bottom() - inset - diameter;
        const qreal left = outer.left() + inset;
        const qreal top = outer.top() + inset;
        constexpr int kEighth = 45 * 16;
        const QRectF corners[]
            = { { left, top, diameter, diameter }, { right, top, diameter, diameter },
                  { left, bottom, diameter, diameter }, { right, bottom, diameter, diameter } };
        const int starts[] = { 2 * kEighth, 0, 4 * kEighth, 6 * kEighth };
        for (int corner = 0; corner < 4; ++corner) {
            painter->drawArc(corners[corner], starts[corner], kEighth);
            painter->drawArc(corners[corner], starts[corner] + kEighth, kEighth);
        }
    }
    painter->restore();
}

QRect ButtonContents(const QStyleOption* option)
{
    const int x = kFrameWidth + kButtonPaddingX;
    const int y = kFrameWidth + kButtonPaddingY;
    return QStyle::visualRect(option->direction, option->rect, option->rect.adjusted(x, y, -x, -y));
}

} // namespace

SkinStyle::SkinStyle(QStyle* desktopStyle, const SkinColours& colours)
    : QProxyStyle(desktopStyle)
    , m_colours(colours)
{
}

void SkinStyle::Wear(std::optional<SkinColours> colours)
{
    m_colours = colours;
}

void SkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Buttons change their face under the mouse, so they must hear when it comes and goes.
    if (m_colours && IsPushButton(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void SkinStyle::unpolish(QWidget* widget)
{
    QProxyStyle::unpolish(widget);
    // The desktop style's polish, which follows, sets it again where that style wants it.
    if (IsPushButton(widget))
        widget->setAttribute(Qt::WA_Hover, false);
}

QColor SkinStyle::FrameColour(const QStyleOption* option) const
{
    return (option->state & State_HasFocus) ? m_colours->focus : m_colours->frame;
}

void SkinStyle::DrawButtonFace(const QStyleOption* option, QPainter* painter) const
{
    QBrush face;
    if (option->state & State_Sunken) {
        face = QColor(m_colours->pressed);
    } else if ((option->state & State_Enabled) && (option->state & State_MouseOver)) {
        face = QColor(m_colours->hover);
    } else {
        QLinearGradient fade(0, 0, 0, 1);
        fade.setCoordinateMode(QGradient::ObjectBoundingMode);
        fade.setColorAt(0, QColor(m_colours->faceLight));
        fade.setColorAt(1, QColor(m_colours->face));
        face = fade;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(RoundedField(option->rect), face);
    painter->restore();
    DrawFrame(painter, option->rect, FrameColour(option), kCornerRadius);
}

void SkinStyle::DrawButtonCaption(
    const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button)
        return;
    QStyleOptionButton caption = *button;
    for (const auto group : { QPalette::Active, QPalette::Inactive })
        caption.palette.setColor(group, QPalette::ButtonText, Qt::black);
    caption.palette.setColor(QPalette::Disabled, QPalette::ButtonText, kDisabledCaption);
    QProxyStyle::drawControl(CE_PushButtonLabel, &caption, painter, widget);
}

void SkinStyle::DrawButton(
    const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    DrawButtonFace(option, painter);
    QStyleOptionButton contents;
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        contents = *button;
    else
        contents.QStyleOption::operator=(*option);
    contents.rect = ButtonContents(option);
    DrawButtonCaption(&contents, painter, widget);
    // The desktop style decides whether and how keyboard focus shows inside the frame.
    if (option->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.rect = contents.rect;
        QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void SkinStyle::DrawGroupBox(
    const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (!box || box->text.isEmpty()) {
        DrawFrame(painter, option->rect, m_colours->frame, kCornerRadius);
        return;
    }
    // A title sits where the desktop style puts it, with the frame broken behind it.
    const QRect title = QProxyStyle::subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    painter->save();
    painter->setClipRegion(QRegion(box->rect) - title);
    DrawFrame(painter, box->rect, m_colours->frame, kCornerRadius);
    painter->restore();
    QPalette palette = box->palette;
    if (box->textColor.isValid())
        palette.setColor(QPalette::WindowText, box->textColor);
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, box, widget))
        alignment |= Qt::TextHideMnemonic;
    drawItemText(painter, title, alignment, palette, box->state & State_Enabled, box->text,
        QPalette::WindowText);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    if (m_colours) {
        if (element == PE_PanelLineEdit && IsLineEdit(widget)) {
            painter->fillRect(option->rect, QColor(Qt::white));
            DrawFrame(painter, option->rect, FrameColour(option), 0);
            return;
        }
        if (element == PE_PanelButtonCommand && IsPushButton(widget)) {
            DrawButtonFace(option, painter);
            return;
        }
        if (element == PE_FrameGroupBox && IsGroupBox(widget)) {
            DrawFrame(painter, option->rect, m_colours->frame, kCornerRadius);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
    const QWidget* widget) const
{
    if (m_colours) {
        if (IsPushButton(widget)) {
            switch (element) {
            case CE_PushButton:
                DrawButton(option, painter, widget);
                return;
            case CE_PushButtonBevel:
                DrawButtonFace(option, painter);
                return;
            case CE_PushButtonLabel:
                DrawButtonCaption(option, painter, widget);
                return;
            default:
                break;
            }
        }
        // The frame of a multi-line box, whatever its shape, round a white field.
        if (element == CE_ShapedFrame && IsPlainTextEdit(widget)) {
            painter->fillRect(option->rect, QColor(Qt::white));
            DrawFrame(painter, option->rect, FrameColour(option), 0);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    if (m_colours) {
        if (control == CC_GroupBox && IsGroupBox(widget)) {
            DrawGroupBox(option, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int SkinStyle::pixelMetric(
    PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (m_colours) {
        switch (metric) {
        case PM_DefaultFrameWidth:
            if (IsFramedBySkin(widget))
                return kFrameWidth;
            break;
        // The caption stays put when the button is pressed, and the frame is the whole margin.
        case PM_ButtonMargin:
        case PM_ButtonDefaultIndicator:
        case PM_ButtonShiftHorizontal:
        case PM_ButtonShiftVertical:
            if (IsPushButton(widget))
                return 0;
            break;
        case PM_ScrollView_ScrollBarSpacing:
            if (IsPlainTextEdit(widget))
                return 0;
            break;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
    const QSize& contents, const QWidget* widget) const
{
    if (m_colours) {
        constexpr QSize kFrames(2 * kFrameWidth, 2 * kFrameWidth);
        if (type == CT_PushButton && IsPushButton(widget))
            return contents + kFrames + QSize(2 * kButtonPaddingX, 2 * kButtonPaddingY);
        if ((type == CT_LineEdit && IsLineEdit(widget))
            || (type == CT_GroupBox && IsGroupBox(widget)))
            return contents + kFrames;
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

QRect SkinStyle::subElementRect(
    SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (m_colours) {
        switch (element) {
        case SE_PushButtonContents:
        case SE_PushButtonFocusRect:
            if (IsPushButton(widget))
                return ButtonContents(option);
            break;
        // Edit boxes keep their one-pixel frame whether or not they were asked for one.
        case SE_LineEditContents:
        case SE_FrameContents:
        case SE_ShapedFrameContents:
            if (IsLineEdit(widget) || IsPlainTextEdit(widget))
                return option->rect.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
            break;
        default:
            break;
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    if (m_colours && control == CC_GroupBox && IsGroupBox(widget)) {
        if (subControl == SC_GroupBoxFrame)
            return option->rect;
        if (subControl == SC_GroupBoxContents)
            return option->rect.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

void ApplySkinStyle(const SkinColours& colours)
{
    QStyle* current = QApplication::style();
    if (g_skinStyle && current == g_skinStyle) {
        g_skinStyle->Wear(colours);
        for (QWidget* widget : QApplication::allWidgets())
            widget->update();
        return;
    }
    if (g_skinStyle && g_skinStyle->baseStyle() == current) {
        // Worn before: the desktop style becomes the skin style's again, so that the switch,
        // which deletes an outgoing style the application owns, keeps it.
        g_skinStyle->setParent(nullptr);
        current->setParent(g_skinStyle);
        g_skinStyle->Wear(colours);
    } else {
        g_skinStyle = new SkinStyle(current, colours);
    }
    QApplication::setStyle(g_skinStyle);
}

void RemoveSkinStyle()
{
    if (!g_skinStyle || QApplication::style() != g_skinStyle)
        return;
    QStyle* desktop = g_skinStyle->baseStyle();
    // Plain forwarding from here on: the desktop style keeps calling through it, already while
    // the switch re-polishes the widgets.
    g_skinStyle->Wear(std::nullopt);
    // The application takes the desktop style back and would delete the outgoing skin style;
    // the skin style becomes the desktop style's child instead, so that it lives as long.
    desktop->setParent(nullptr);
    g_skinStyle->setParent(nullptr);
    QApplication::setStyle(desktop);
    g_skinStyle->setParent(desktop);
}

} // namespace platform::detail
