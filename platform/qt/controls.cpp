// The child controls and the notifications they send to their container.
#include "platform/controls.h"

#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/chinese_font.h"
#include "platform/qt/detail/dialog_font.h"
#include "platform/qt/detail/exact_text.h"
#include "platform/qt/detail/label.h"
#include "platform/qt/detail/large_paste.h"
#include "platform/qt/detail/qt_text.h"
#include "platform/qt/detail/registry.h"
#include "platform/qt/detail/wrap_policy.h"

#include <limits>

#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextCursor>

namespace platform {

namespace detail {

Label::Label(QWidget* parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(false);
}

void Label::paintEvent(QPaintEvent*)
{
    const QString text = windowTitle();
    if (text.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(
        rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace detail

namespace {

void Notify(QWidget* sender, Notification notification)
{
    const WindowId handle = detail::HandleOf(sender);
    const auto* entry = detail::EntryOf(handle);
    const WindowId container = detail::ContainerOf(handle);
    if (!entry || container == WindowId::none || !detail::Hooks().notify)
        return;
    detail::Hooks().notify(container, entry->commandNumber, notification, handle);
}

// A single-line box lays out its whole line at every repaint, and the blinking caret repaints it
// twice a second: holding megabytes, an idle box would keep a processor busy. While any box
// holds that much, carets stay steady.
constexpr int kSteadyCaretCharacters = 128 * 1024;
int g_longBoxes = 0;
int g_flashTimeBefore = 0;

void CountLongBox(bool added)
{
    QStyleHints* hints = QGuiApplication::styleHints();
    if (added && g_longBoxes++ == 0) {
        g_flashTimeBefore = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!added && --g_longBoxes == 0) {
        hints->setCursorFlashTime(g_flashTimeBefore);
    }
}

// A single-line box shows its one line in the vertical middle. The space above and below the
// line belongs to the box's border: a click there does not move the caret. A large paste is one
// undo step without a record per character (see large_paste.h).
class SingleLineEdit : public QLineEdit
{
public:
    explicit SingleLineEdit(QWidget* parent)
        : QLineEdit(parent)
        , m_largePaste(new detail::LargePaste(*this))
    {
        connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
            const bool isLong = text.size() >= kSteadyCaretCharacters;
            if (isLong != m_long) {
                m_long = isLong;
                CountLongBox(isLong);
            }
        });
    }
    ~SingleLineEdit() override
    {
        if (m_long)
            CountLongBox(false);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (InLine(event))
            QLineEdit::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (InLine(event))
            QLineEdit::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A large selection pasted with the middle button is taken here; the box pastes the rest.
        if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()
            && m_largePaste->PasteIfLarge(QClipboard::Selection)) {
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_largePaste->HandleKey(*event)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // As the box's own: the standard menu, shown without waiting for it.
        QMenu* menu = createStandardContextMenu();
        if (!menu)
            return;
        m_largePaste->TakeOverMenu(*menu);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    bool InLine(const QMouseEvent* event) const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const int lineHeight = fontMetrics().height();
        const int lineTop = inner.top() + (inner.height() - lineHeight) / 2;
        const int y = event->position().toPoint().y();
        return y >= lineTop && y < lineTop + lineHeight;
    }

    detail::LargePaste* m_largePaste;
    bool m_long = false;
};

// The toolkit's multi-line box crashes when it pastes from a clipboard that offers no format at
// all, as an empty clipboard does on X11 (nothing copied in the session, or a selection whose
// owner has quit). Pasting nothing does nothing. Text is pasted, copied and dragged exactly as it
// is (see exact_text.h), where the toolkit's own document would change some characters.
class MultiLineEdit : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return source && !source->formats().isEmpty()
            && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source || source->formats().isEmpty())
            return;
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QTextCursor cursor = textCursor();
        detail::InsertExactly(cursor, detail::ToBoxLineBreaks(source->text()));
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    QMimeData* createMimeDataFromSelection() const override
    {
        const QTextCursor cursor = textCursor();
        auto* data = new QMimeData;
        data->setText(
            detail::ExactText(*document(), cursor.selectionStart(), cursor.selectionEnd()));
        return data;
    }
};

QWidget* MakeWidget(const ControlCreation& creation, QWidget* parent)
{
    const auto text = [&creation] { return detail::FromGbk(creation.text); };
    switch (creation.type) {
    case ControlType::singleLineEdit: {
        auto* edit = new SingleLineEdit(parent);
        edit->setFrame(creation.sunkenEdge);
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setReadOnly(creation.readOnly);
        edit->setText(text());
        edit->setCursorPosition(0);
        QObject::connect(
            edit, &QLineEdit::textChanged, edit, [edit] { Notify(edit, Notification::changed); });
        return edit;
    }
    case ControlType::multiLineEdit: {
        auto* edit = new MultiLineEdit(parent);
        edit->setFrameShape(creation.sunkenEdge ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setReadOnly(creation.readOnly);
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(
            creation.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(
            creation.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode(
            creation.horizontalScrollBar ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        const QString plain = detail::PlainTextFromGbk(creation.text);
        detail::FitWrapToWholeText(*edit, plain);
        detail::SetPlainTextExactly(*edit, plain);
        edit->viewport()->setMouseTracking(true);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
            [edit] { Notify(edit, Notification::changed); });
        return edit;
    }
    case ControlType::pushButton: {
        auto* button = new QPushButton(text(), parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        QObject::connect(button, &QPushButton::clicked, button,
            [button] { Notify(button, Notification::clicked); });
        return button;
    }
    case ControlType::groupBox: {
        auto* groupBox = new QGroupBox(text(), parent);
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
    widget->setGeometry(
        creation.rect.left, creation.rect.top, creation.rect.Width(), creation.rect.Height());
    widget->setEnabled(!creation.disabled);
    widget->setMouseTracking(true);
    if (!creation.accessibleName.empty())
        widget->setAccessibleName(detail::FromGbk(creation.accessibleName));
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setPlaceholderText(detail::NoChineseFontPlaceholder());
    else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
        box->setPlaceholderText(detail::NoChineseFontPlaceholder());
    // Set on each control rather than inherited from the window, so that no font the desktop's
    // theme gives a kind of widget of its own can win over it.
    widget->setFont(detail::DialogFont());
    return detail::Register(
        widget, detail::HandleRole::control, creation.type, creation.commandNumber);
}

void SetParent(WindowId control, WindowId newParent)
{
    QWidget* widget = detail::WidgetOf(control);
    QWidget* parent = detail::WidgetOf(newParent);
    if (!widget || !parent || widget->parentWidget() == parent)
        return;
    const QRect geometry = widget->geometry();
    const bool hidden = widget->isHidden();
    widget->setParent(parent);
    widget->setGeometry(geometry);
    widget->setHidden(hidden);
}

} // namespace platform
