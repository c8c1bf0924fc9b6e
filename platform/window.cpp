// Windows and the operations every window or control shares.
#include "platform/window.h"

#include "platform/clock.h"
#include "platform/detail/external_destruction.h"
#include "platform/detail/registry.h"
#include "platform/detail/top_level_window.h"
#include "platform/detail/wrap_policy.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWindow>

namespace platform {

namespace detail {

namespace {
// How long an unconfirmed move is trusted over what the window system reports.
constexpr std::uint32_t kMoveConfirmationMilliseconds = 1000;
// How long after showing the frame margins are watched for the window manager's frame.
constexpr int kFrameWatchIntervalMilliseconds = 20;
// 150 ticks of 20 milliseconds: the frame margins are watched for about three seconds after each
// show.
constexpr int kFrameWatchTicks = 150;
} // namespace

// The asked frame position and outer size are stored first; ApplyGeometry derives the client size
// from them.
TopLevelWindow::TopLevelWindow(const Rect& outer, const WindowStyle& style)
    : QWidget(nullptr, FlagsFor(style))
    , m_style(style)
    , m_framePosition(outer.left, outer.top)
    , m_outerSize(outer.Width(), outer.Height())
{
    // Closing never deletes the widget; only DestroyWindow ends it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The client area is painted in the button-face color.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setAutoFillBackground(true);
    // create() makes the native window now, so that ApplyGeometry below already finds
    // windowHandle() before the first show.
    create();
    ApplyGeometry();
}

// CustomizeWindowHint turns off the default decorations, so only the hints added here appear. The
// close button comes with the system menu, and the window is never resizable because ApplyGeometry
// fixes its size.
Qt::WindowFlags TopLevelWindow::FlagsFor(const WindowStyle& style)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style.caption)
        flags |= Qt::WindowTitleHint;
    if (style.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// An unchanged style returns at once and spares the window the hide and show below.
void TopLevelWindow::SetStyle(const WindowStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    // Changing the flags of a shown window hides it; show it again as it was.
    const bool wasVisible = isVisible();
    setWindowFlags(FlagsFor(style));
    // The margins may differ under the new flags, so the outer size is applied again.
    ApplyGeometry();
    if (wasVisible)
        show();
}

// While the window is hidden, the margins applied last stand in for the real ones, which are known
// only after the window manager has framed it.
QMargins TopLevelWindow::CurrentFrameMargins() const
{
    const QWindow* window = windowHandle();
    return window && isVisible() ? window->frameMargins() : m_appliedMargins;
}

void TopLevelWindow::ApplyGeometry()
{
    m_appliedMargins = CurrentFrameMargins();
    // For example, an outer size of 400 by 300 with margins of 4 left, 4 right, 30 top and 4
    // bottom gives a client of 392 by 266.
    const QSize client(m_outerSize.width() - m_appliedMargins.left() - m_appliedMargins.right(),
        m_outerSize.height() - m_appliedMargins.top() - m_appliedMargins.bottom());
    // expandedTo keeps the client at least 1 by 1 when the margins exceed the outer size.
    setFixedSize(client.expandedTo(QSize(1, 1)));
    // From here OuterRect trusts the asked position for up to kMoveConfirmationMilliseconds, and
    // moveEvent ignores the intermediate places it reports.
    m_movePending = true;
    m_moveAskedAt = TickCount();
    // The place is that of the outer frame. Before the window is shown the frame's size is not
    // known; asking the native window for a frame position then tells the window manager to place
    // the frame there when it maps the window. Once shown, a widget move places the frame too and
    // takes effect in the widget at once.
    QWindow* window = windowHandle();
    if (window && !isVisible()) {
        // A frame position given to the native window takes the native geometry as it stands,
        // which for a window created before its size was set is the toolkit's default; without
        // a window manager nobody would correct it later.
        window->resize(size());
        window->setFramePosition(m_framePosition);
    } else {
        move(m_framePosition);
    }
}

void TopLevelWindow::SetOuterRect(const Rect& outer)
{
    m_framePosition = QPoint(outer.left, outer.top);
    m_outerSize = QSize(outer.Width(), outer.Height());
    ApplyGeometry();
}

// The size is always the one asked for. The position is the asked one while the window is hidden
// or a move is unconfirmed, and otherwise the frame's real place.
Rect TopLevelWindow::OuterRect() const
{
    QPoint position = m_framePosition;
    const bool trustRequest = !isVisible()
        || (m_movePending && TickCount() - m_moveAskedAt < kMoveConfirmationMilliseconds);
    if (!trustRequest)
        position = frameGeometry().topLeft();
    return Rect { position.x(), position.y(), position.x() + m_outerSize.width(),
        position.y() + m_outerSize.height() };
}

// For example, with (100, 100) asked, a first report of (0, 0) is ignored. A report of (100, 100),
// or any report once a second has passed, ends the wait, and from then on every move, the user's
// included, is adopted.
void TopLevelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible())
        return;
    const QPoint actual = frameGeometry().topLeft();
    if (m_movePending) {
        if (actual == m_framePosition
            || TickCount() - m_moveAskedAt >= kMoveConfirmationMilliseconds)
            m_movePending = false;
        else
            return;
    }
    // Confirmed, or moved by the user: from now on the window system's place is the place.
    m_framePosition = actual;
}

// Once shown the real margins are known, and a difference reapplies the geometry so the outer size
// stays the one asked for.
void TopLevelWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (CurrentFrameMargins() != m_appliedMargins)
        ApplyGeometry();
    // Every show restarts the count of the watch; a timer already running is kept rather than
    // started twice.
    m_frameWatchTicks = 0;
    if (!m_frameWatchTimer)
        m_frameWatchTimer = startTimer(kFrameWatchIntervalMilliseconds, Qt::PreciseTimer);
}

// Timers that are not the watch go to QWidget. The window manager may add or change its frame some
// time after the show, so the margins are compared on every tick until the count runs out.
void TopLevelWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_frameWatchTimer)
        return QWidget::timerEvent(event);
    if (isVisible() && CurrentFrameMargins() != m_appliedMargins)
        ApplyGeometry();
    if (++m_frameWatchTicks >= kFrameWatchTicks) {
        killTimer(m_frameWatchTimer);
        m_frameWatchTimer = 0;
    }
}

// Ignoring the event keeps the window from hiding. With no closeRequested hook set, the window
// simply stays open.
void TopLevelWindow::closeEvent(QCloseEvent* event)
{
    // The frame decides whether the window goes; it destroys it itself.
    event->ignore();
    const NativeHandle handle = HandleOf(this);
    if (handle != NativeHandle::none && Hooks().closeRequested)
        Hooks().closeRequested(handle);
}

// Only activation changes matter here. A widget that is no longer registered, such as one whose
// destruction has begun, calls no hook.
void TopLevelWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    const NativeHandle handle = HandleOf(this);
    if (handle == NativeHandle::none)
        return;
    const auto hook = isActiveWindow() ? Hooks().activated : Hooks().deactivated;
    if (hook)
        hook(handle);
}

} // namespace detail

namespace {

// Top-level windows whose destruction has been announced and not finished yet.
std::vector<NativeHandle> g_beingDestroyed;

// The cast holds because the top-level role is registered here only for TopLevelWindow objects, by
// CreateTopLevelWindow.
detail::TopLevelWindow* TopLevelOf(NativeHandle handle)
{
    const auto* entry = detail::EntryOf(handle);
    if (!entry || entry->role != detail::WidgetRole::topLevel)
        return nullptr;
    return static_cast<detail::TopLevelWindow*>(entry->widget.data());
}

} // namespace

// The window is made hidden; ShowWindow shows it.
NativeHandle CreateTopLevelWindow(const TopLevelWindowCreation& creation)
{
    detail::WatchForExternalDestruction();
    auto* window = new detail::TopLevelWindow(creation.outer, creation.style);
    window->setWindowTitle(detail::FromGbk(creation.title));
    return detail::Register(window, detail::WidgetRole::topLevel);
}

void SetWindowStyle(NativeHandle window, const WindowStyle& style)
{
    if (auto* topLevel = TopLevelOf(window))
        topLevel->SetStyle(style);
}

WindowStyle GetWindowStyle(NativeHandle window)
{
    const auto* topLevel = TopLevelOf(window);
    return topLevel ? topLevel->Style() : WindowStyle {};
}

bool IsTopLevel(NativeHandle handle)
{
    return TopLevelOf(handle) != nullptr;
}

// The primary screen in Qt's device-independent pixels; without a screen, an empty size.
Size ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect geometry = screen->geometry();
    return Size { geometry.width(), geometry.height() };
}

void ShowWindow(NativeHandle handle, ShowMode mode)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    switch (mode) {
    case ShowMode::hide:
        widget->hide();
        break;
    case ShowMode::show:
        // The attribute stays on the widget after a show without activating, so a normal show has
        // to clear it.
        widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
        widget->show();
        if (widget->isWindow()) {
            widget->raise();
            widget->activateWindow();
        }
        break;
    case ShowMode::withoutActivating:
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->show();
        break;
    case ShowMode::minimized:
        widget->showMinimized();
        break;
    case ShowMode::maximized:
        widget->showMaximized();
        break;
    }
}

bool IsWindowVisible(NativeHandle handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && widget->isVisible();
}

// isHidden is the widget's own hidden flag. isVisible, by contrast, is also false while an
// ancestor is hidden.
bool HasVisibleStyle(NativeHandle handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && !widget->isHidden();
}

bool IsMinimized(NativeHandle window)
{
    const QWidget* widget = detail::WidgetOf(window);
    return widget && widget->isMinimized();
}

void RestoreOrActivate(NativeHandle window)
{
    QWidget* widget = detail::WidgetOf(window);
    if (!widget)
        return;
    if (widget->isMinimized()) {
        widget->showNormal();
        return;
    }
    widget->raise();
    widget->activateWindow();
}

// close() sends a close event; for a top-level window that reaches closeEvent and the
// closeRequested hook, which decides.
void RequestClose(NativeHandle window)
{
    if (QWidget* widget = detail::WidgetOf(window))
        widget->close();
}

// Only top-level windows go through the destroying and destroyed hooks.
void DestroyWindow(NativeHandle handle)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    const bool topLevel = IsTopLevel(handle);
    if (topLevel) {
        // Whoever is told of the destruction may ask for it again; it happens once.
        if (std::find(g_beingDestroyed.begin(), g_beingDestroyed.end(), handle)
            != g_beingDestroyed.end())
            return;
        g_beingDestroyed.push_back(handle);
        if (detail::Hooks().destroying)
            detail::Hooks().destroying(handle);
        std::erase(g_beingDestroyed, handle);
        // The hook may have destroyed the window itself, so it is looked up again.
        widget = detail::WidgetOf(handle);
        if (!widget)
            return;
    }
    // The widget is unregistered before it is hidden, so an activation change caused by the hiding
    // finds no handle and calls no hook.
    detail::UnregisterTree(widget);
    widget->hide();
    detail::Bury(widget);
    if (topLevel && detail::Hooks().destroyed)
        detail::Hooks().destroyed(handle);
}

bool IsWindow(NativeHandle handle)
{
    return detail::WidgetOf(handle) != nullptr;
}

NativeHandle GetParent(NativeHandle handle)
{
    return detail::ContainerOf(handle);
}

// A top-level window gives its outer frame. Any other widget gives the screen place of its own
// client origin with its size, without a frame.
Rect GetWindowRect(NativeHandle handle)
{
    if (const auto* topLevel = TopLevelOf(handle))
        return topLevel->OuterRect();
    const QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return {};
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    return Rect { topLeft.x(), topLeft.y(), topLeft.x() + widget->width(),
        topLeft.y() + widget->height() };
}

Point ScreenToClient(NativeHandle handle, Point screenPoint)
{
    const QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return screenPoint;
    // Qt's global coordinates, with no scaling of its own here.
    const QPoint client = widget->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    return Point { client.x(), client.y() };
}

// A top-level window takes the rectangle as its outer frame; any other widget takes it relative to
// its parent.
void MoveWindow(NativeHandle handle, const Rect& rect)
{
    if (auto* topLevel = TopLevelOf(handle)) {
        topLevel->SetOuterRect(rect);
        return;
    }
    if (QWidget* widget = detail::WidgetOf(handle))
        widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
}

// stackUnder puts the widget directly under `above`; when `above` is missing or not a sibling, the
// widget is raised to the top of its siblings.
void PlaceAfter(NativeHandle handle, NativeHandle insertAfter)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    QWidget* above = detail::WidgetOf(insertAfter);
    if (above && above->parentWidget() == widget->parentWidget())
        widget->stackUnder(above);
    else
        widget->raise();
}

std::string GetWindowText(NativeHandle handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return detail::ToGbk(edit->text());
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        // Paragraph breaks are the box's line breaks; they read back as CR LF.
        QString text = edit->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        return detail::ToGbk(text);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return detail::ToGbk(button->text());
    if (const auto* groupBox = qobject_cast<const QGroupBox*>(widget))
        return detail::ToGbk(groupBox->title());
    // Any other widget answers with its window title, which SetWindowText sets for it.
    return detail::ToGbk(widget->windowTitle());
}

void SetWindowText(NativeHandle handle, std::string_view gbk)
{
    QWidget* widget = detail::WidgetOf(handle);
    if (!widget)
        return;
    const QString text = detail::FromGbk(gbk);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const QString plain = detail::ToBoxLineBreaks(text);
        // The wrap rule is fitted to the converted text before the box holds it.
        detail::FitWrapToWholeText(*edit, plain);
        edit->setPlainText(plain);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* groupBox = qobject_cast<QGroupBox*>(widget)) {
        groupBox->setTitle(text);
    } else {
        // The other widgets keep the text as their window title, which GetWindowText reads back.
        // update() repaints the widget.
        widget->setWindowTitle(text);
        widget->update();
    }
}

bool IsWindowEnabled(NativeHandle handle)
{
    const QWidget* widget = detail::WidgetOf(handle);
    return widget && widget->isEnabled();
}

} // namespace platform
