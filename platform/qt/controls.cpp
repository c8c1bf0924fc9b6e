// The child controls and the notifications they send to their container.
#include "platform/controls.h"

#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/chinese_font.h"
#include "platform/qt/detail/dialog_font.h"
#include "platform/qt/detail/exact_text.h"
#include "platform/qt/detail/label.h"
#include "platform/qt/detail/line_box.h"
#include "platform/qt/detail/qt_text.h"
#include "platform/qt/detail/registry.h"
#include "platform/qt/detail/wrap_policy.h"

#include <limits>

#include <QGroupBox>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace platform {

namespace detail {

Label::Label(QWidget* parent)
    : QWidget(parent)
{
    // With auto-fill off nothing paints a background, so the parent shows through; paintEvent
    // draws only the caption, in the palette's button text colour.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(false);
}

void Label::paintEvent(QPaintEvent*)
{
    // The caption is kept as the window title, set in MakeWidget and also read by the accessible
    // interface; an empty caption paints nothing.
    const QString text = windowTitle();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBackgroundMode(Qt::TransparentMode);
    // TextDontClip lets a caption wider than the label draw past its edge instead of being cut,
    // and TextSingleLine keeps a line break from starting a second line.
    painter.drawText(
        rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace detail

namespace {

// Gives up silently when the sender is not registered, has no container, or no notify hook is
// installed; otherwise the container receives the command number given at creation.
void Notify(QWidget* sender, Notification notification)
{
    const WindowId handle = detail::HandleOf(sender);
    const auto* entry = detail::EntryOf(handle);
    const WindowId container = detail::ContainerOf(handle);
    if (!entry || container == WindowId::none || !detail::Hooks().notify)
        return;
    detail::Hooks().notify(container, entry->commandNumber, notification, handle);
}

// The toolkit's multi-line box crashes when it pastes from a clipboard that offers no format at
// all, as an empty clipboard does on X11 (nothing copied in the session, or a selection whose
// owner has quit). Pasting nothing does nothing. Text is pasted, copied and dragged exactly as it
// is (see exact_text.h), where the toolkit's own document would change some characters.
class MultiLineEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // A null or format-less source is refused before the base class inspects it, so the paste is
    // never attempted.
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return source && !source->formats().isEmpty()
            && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || source->formats().isEmpty())
            return;
        // Data with no plain-text format goes to the base class's own insertion.
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // The caret is a copy; setting it back afterwards leaves the box's caret after the pasted
        // text, which is then scrolled into view.
        QTextCursor cursor = textCursor();
        detail::InsertExactly(cursor, detail::ToBoxLineBreaks(source->text()));
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    QMimeData* createMimeDataFromSelection() const override
    {
        // selectionStart and selectionEnd are ordered whichever way the user dragged, and an empty
        // selection yields empty text; only a plain-text format is offered.
        const QTextCursor cursor = textCursor();
        auto* data = new QMimeData;
        data->setText(
            detail::ExactText(*document(), cursor.selectionStart(), cursor.selectionEnd()));
        return data;
    }
};

QWidget* MakeWidget(const ControlCreation& creation, QWidget* parent)
{
    // The lambda converts from GBK only for the control types that show a caption.
    const auto text = [&creation] { return detail::FromGbk(creation.text); };
    switch (creation.type) {
    case ControlType::singleLineEdit: {
        auto* edit = new detail::LineBox(parent);
        edit->setFrame(creation.sunkenEdge);
        // Lifts the toolkit's default length limit, so a long text given at creation is not cut.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setReadOnly(creation.readOnly);
        edit->setText(text());
        // setText leaves the cursor at the end; moving it to 0 shows the start of a text wider
        // than the box.
        edit->setCursorPosition(0);
        edit->setTextChangedHandler([edit] { Notify(edit, Notification::changed); });
        return edit;
    }
    case ControlType::multiLineEdit: {
        auto* edit = new MultiLineEdit(parent);
        edit->setFrameShape(creation.sunkenEdge ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setReadOnly(creation.readOnly);
        // Tab moves the focus on instead of inserting a tab character.
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(
            creation.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(
            creation.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A horizontal scroll bar means lines never wrap; without one they wrap at the box's
        // width.
        edit->setLineWrapMode(
            creation.horizontalScrollBar ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        const QString plain = detail::PlainTextFromGbk(creation.text);
        detail::FitWrapToWholeText(*edit, plain);
        detail::SetPlainTextExactly(*edit, plain);
        // The viewport, not the box itself, receives mouse events over the text, so tracking set
        // on the box in CreateControl would not reach that area.
        edit->viewport()->setMouseTracking(true);
        // Connected after the initial text is set, so creating the box sends no change
        // notification.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
            [edit] { Notify(edit, Notification::changed); });
        return edit;
    }
    case ControlType::pushButton: {
        auto* button = new QPushButton(text(), parent);
        // Neither default nor auto-default, so pressing Enter does not click this button.
        button->setAutoDefault(false);
        button->setDefault(false);
        QObject::connect(button, &QPushButton::clicked, button,
            [button] { Notify(button, Notification::clicked); });
        return button;
    }
    case ControlType::groupBox: {
        auto* groupBox = new QGroupBox(text(), parent);
        // Group boxes and labels take no focus, so Tab skips them.
        groupBox->setFocusPolicy(Qt::NoFocus);
        return groupBox;
    }
    case ControlType::label: {
        auto* label = new detail::Label(parent);
        label->setWindowTitle(text());
        label->setFocusPolicy(Qt::NoFocus);
        return label;
    }
    }
    // Reached only for a type value outside the listed cases; CreateControl then returns
    // WindowId::none.
    return nullptr;
}

} // namespace

WindowId CreateControl(const ControlCreation& creation)
{
    QWidget* parent = detail::WidgetOf(creation.parent);
    if (!parent)
        return WindowId::none;
    QWidget* widget = MakeWidget(creation, parent);
    if (!widget)
        return WindowId::none;
    // Hidden until shown on purpose, also when the parent is shown first.
    widget->hide();
    // The rectangle is in the parent's coordinates; Width and Height come from its edges.
    widget->setGeometry(
        creation.rect.left, creation.rect.top, creation.rect.Width(), creation.rect.Height());
    widget->setEnabled(!creation.disabled);
    // Tracking delivers mouse moves even while no button is held.
    widget->setMouseTracking(true);
    if (!creation.accessibleName.empty())
        widget->setAccessibleName(detail::FromGbk(creation.accessibleName));
    // The placeholder is empty while a Chinese font is installed, so it appears only when none is.
    if (auto* line = dynamic_cast<detail::LineBox*>(widget))
        line->setPlaceholderText(detail::NoChineseFontPlaceholder());
    else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        box->setPlaceholderText(detail::NoChineseFontPlaceholder());
    // Set on each control rather than inherited from the window, so that no font the desktop's
    // theme gives a kind of widget of its own can win over it.
    widget->setFont(detail::DialogFont());
    // The command number stored here is what Notify later passes to the container.
    return detail::Register(
        widget, detail::HandleRole::control, creation.type, creation.commandNumber);
}

void SetParent(WindowId control, WindowId newParent)
{
    QWidget* widget = detail::WidgetOf(control);
    QWidget* parent = detail::WidgetOf(newParent);
    // Nothing happens when either handle is unknown or the parent is already the same.
    if (!widget || !parent || widget->parentWidget() == parent)
        return;
    // setParent hides the widget and keeps its position numbers, so geometry and visibility are
    // saved first and set again afterwards.
    const QRect geometry = widget->geometry();
    const bool hidden = widget->isHidden();
    widget->setParent(parent);
    widget->setGeometry(geometry);
    widget->setHidden(hidden);
}

} // namespace platform
