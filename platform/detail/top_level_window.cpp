// The top-level window widget: an exact outer rectangle whatever frame the window manager adds.
#include "platform/detail/top_level_window.h"

#include "platform/clock.h"
#include "platform/detail/dialog_font.h"
#include "platform/detail/frame_hooks.h"
#include "platform/detail/registry.h"

#include <QCloseEvent>
#include <QWindow>

namespace platform::detail {

namespace {
// How long an unconfirmed move is trusted over what the window system reports.
constexpr std::uint32_t kMoveConfirmationMilliseconds = 1000;
// How long after showing the frame margins are watched for the window manager's frame.
constexpr int kFrameWatchIntervalMilliseconds = 20;
constexpr int kFrameWatchTicks = 150;
} // namespace

TopLevelWindow::TopLevelWindow(const Rect& outer, const WindowStyle& style)
    : QWidget(nullptr, FlagsFor(style))
    , m_style(style)
    , m_framePosition(outer.left, outer.top)
    , m_outerSize(outer.Width(), outer.Height())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The client area is painted in the button-face color of whatever palette is in force, the
    // skin's or the desktop's, so that it always matches the controls on it.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(DialogFont());
    create();
    ApplyGeometry();
}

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

void TopLevelWindow::SetStyle(const WindowStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    // Changing the flags of a shown window hides it; show it again as it was.
    const bool wasVisible = isVisible();
    setWindowFlags(FlagsFor(style));
    ApplyGeometry();
    if (wasVisible)
        show();
}

QMargins TopLevelWindow::CurrentFrameMargins() const
{
    const QWindow* window = windowHandle();
    return window && isVisible() ? window->frameMargins() : m_appliedMargins;
}

void TopLevelWindow::ApplyGeometry()
{
    m_appliedMargins = CurrentFrameMargins();
    const QSize client(m_outerSize.width() - m_appliedMargins.left() - m_appliedMargins.right(),
        m_outerSize.height() - m_appliedMargins.top() - m_appliedMargins.bottom());
    setFixedSize(client.expandedTo(QSize(1, 1)));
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

void TopLevelWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (CurrentFrameMargins() != m_appliedMargins)
        ApplyGeometry();
    m_frameWatchTicks = 0;
    if (!m_frameWatchTimer)
        m_frameWatchTimer = startTimer(kFrameWatchIntervalMilliseconds, Qt::PreciseTimer);
}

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

void TopLevelWindow::closeEvent(QCloseEvent* event)
{
    // The frame decides whether the window goes; it destroys it itself.
    event->ignore();
    const NativeHandle handle = HandleOf(this);
    if (handle != NativeHandle::none && Hooks().closeRequested)
        Hooks().closeRequested(handle);
}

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

} // namespace platform::detail
