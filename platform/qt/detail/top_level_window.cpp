// The top-level window widget: an exact outer rectangle whatever frame the window manager adds.
#include "platform/qt/detail/top_level_window.h"

#include "platform/detail/frame_hooks.h"
#include "platform/qt/detail/dialog_font.h"
#include "platform/qt/detail/fixed_size_maximize.h"
#include "platform/qt/detail/registry.h"
#include "platform/temporary_change.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <xcb/xcb.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

namespace platform::detail {

namespace {
// How long after showing the frame margins are watched for the window manager's frame.
constexpr int kFrameWatchIntervalMilliseconds = 20;
constexpr int kFrameWatchTicks = 150;
// How long a move may go without any report from the window system before the window is looked
// for where it was. Window managers that carry out moves report each one within milliseconds.
constexpr int kMoveReportMilliseconds = 250;
} // namespace

TopLevelWindow::TopLevelWindow(const QString& title, const Rect& outer, const WindowStyle& style)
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
    m_recentlyAsked.fill(m_framePosition);
    // The native window is made where and as large as it is going to be, so that placing it
    // below changes nothing the window system would report: a report before the window is shown
    // would have the toolkit ask the window system for the frame in round trips.
    setGeometry(QRect(m_framePosition, m_outerSize));
    // Given before the native window is made, the title is sent with the window's other
    // properties; given afterwards, it would cost one more change of them.
    setWindowTitle(title);
    create();
    ApplyGeometry();
    KeepFromBeingMaximized(this);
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

bool TopLevelWindow::FollowFrameChange(const QMargins& margins)
{
    // When the window manager goes away, the window system leaves the client area where it was
    // and the window's place becomes that of its client area. When a window manager frames the
    // window again, it goes back to where its frame was, as the program last put it; the new
    // manager's own first placement of the frame is not a place anybody asked for.
    if (!m_appliedMargins.isNull() && margins.isNull()) {
        m_framePosition += QPoint(m_appliedMargins.left(), m_appliedMargins.top());
        m_lostMargins = m_appliedMargins;
        return true;
    }
    if (m_appliedMargins.isNull() && !margins.isNull() && !m_lostMargins.isNull()) {
        m_framePosition -= QPoint(m_lostMargins.left(), m_lostMargins.top());
        m_lostMargins = QMargins();
        return true;
    }
    return false;
}

void TopLevelWindow::ApplyGeometry()
{
    const QMargins margins = CurrentFrameMargins();
    const bool managerChanged
        = isVisible() && margins != m_appliedMargins && FollowFrameChange(margins);
    m_appliedMargins = margins;
    GrowToHoldControls(margins);
    const QSize outer = OuterSize();
    const QSize client(outer.width() - m_appliedMargins.left() - m_appliedMargins.right(),
        outer.height() - m_appliedMargins.top() - m_appliedMargins.bottom());
    setFixedSize(client.expandedTo(QSize(1, 1)));
    // The place is that of the outer frame. Before the window is shown the frame's size is not
    // known; asking the native window for a frame position then tells the window manager to place
    // the frame there when it maps the window.
    QWindow* window = windowHandle();
    if (!CanPlaceItself()) {
        if (isVisible())
            ShowPlaceByContents();
        return;
    }
    if (window && !isVisible()) {
        // A frame position given to the native window takes the native geometry as it stands,
        // which for a window created before its size was set is the toolkit's default; without
        // a window manager nobody would correct it later.
        window->resize(size());
        window->setFramePosition(m_framePosition);
        return;
    }
    const QRect asked(m_framePosition + QPoint(margins.left(), margins.top()), size());
    m_recentlyAsked[m_nextAsked] = asked.topLeft();
    m_nextAsked = (m_nextAsked + 1) % m_recentlyAsked.size();
    // The widget learns the new frame from a later report only; until then it would misplace
    // the client area on a move.
    if (managerChanged)
        m_untilWidgetKnowsFrame = true;
    else if (m_untilWidgetKnowsFrame
        && geometry().topLeft() - frameGeometry().topLeft()
            == QPoint(margins.left(), margins.top()))
        m_untilWidgetKnowsFrame = false;
    if (window && (m_untilWidgetKnowsFrame || m_movePending)) {
        // After the window manager went or came, its own placing may still be to come, and a
        // widget move would go by the margins the widget learnt from the last report, placing
        // the client area where the old frame had it. The native window is asked for the client
        // area worked out from the margins just read, so that the window system's report of the
        // place asked for, which ends the wait, comes as an event. Until that report no report
        // is a move of the user.
        m_movePending = geometry().topLeft() != asked.topLeft();
        window->setGeometry(asked);
        return;
    }
    // A widget takes the new place at once and reports it before the window system has done it;
    // that report confirms nothing, and the window system's own report of the same place brings
    // no event at all. What the window system reports afterwards may be an older place asked for
    // a moment ago, which the list of recent requests tells apart from a move of the user.
    const TemporaryChange applying(m_applying, true);
    move(m_framePosition);
}

void TopLevelWindow::GrowToHoldControls(const QMargins& margins)
{
    QSize growth(0, 0);
    // Without a frame the client area is the whole outer size, which the layout was made to fit.
    if (!margins.isNull()) {
        QRect controls;
        for (const QObject* child : children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (widget && !widget->isWindow() && !widget->isHidden()
                && HandleOf(widget) != NativeHandle::none)
                controls |= widget->geometry();
        }
        // While the contents show a shake they stand off their place by the shake's offset,
        // which is no reason to grow.
        controls.translate(-m_contentsOffset);
        const QSize client(m_outerSize.width() - margins.left() - margins.right(),
            m_outerSize.height() - margins.top() - margins.bottom());
        if (!controls.isEmpty())
            growth = QSize(std::max(0, controls.right() + 1 - client.width()),
                std::max(0, controls.bottom() + 1 - client.height()));
    }
    if (growth == m_growth)
        return;
    // The centre stays where it was, so a window placed in the middle of the screen stays there;
    // under a frame that leaves room enough again the window goes back to the size asked for.
    const QPoint shift(
        growth.width() / 2 - m_growth.width() / 2, growth.height() / 2 - m_growth.height() / 2);
    m_growth = growth;
    m_framePosition -= shift;
    if (!CanPlaceItself())
        m_shownPosition -= shift;
}

QPoint TopLevelWindow::IntendedClientPosition() const
{
    return m_framePosition + QPoint(m_appliedMargins.left(), m_appliedMargins.top());
}

bool TopLevelWindow::AskedRecently(const QPoint& position) const
{
    return std::find(m_recentlyAsked.begin(), m_recentlyAsked.end(), position)
        != m_recentlyAsked.end();
}

void TopLevelWindow::SetOuterRect(const Rect& outer)
{
    const QPoint before = m_framePosition;
    m_framePosition = QPoint(outer.left, outer.top);
    if (m_framePosition != before && CanPlaceItself())
        WatchMoveCarriedOut(before);
    // The size reported is the grown one; asked for again, it is still the size asked for.
    const QSize size(outer.Width(), outer.Height());
    if (size != OuterSize())
        m_outerSize = size;
    ApplyGeometry();
}

Rect TopLevelWindow::OuterRect() const
{
    // The place last asked for or last chosen by the window system, never a report that may be
    // older than the request: there is no time after which an unconfirmed request gives way.
    return Rect { m_framePosition.x(), m_framePosition.y(),
        m_framePosition.x() + OuterSize().width(), m_framePosition.y() + OuterSize().height() };
}

bool TopLevelWindow::CanPlaceItself() const
{
    // A Wayland client learns neither where its window is nor can it move it: the compositor
    // places it.
    static const bool canPlace = QGuiApplication::platformName() != QLatin1String("wayland");
    return canPlace && !m_movesIgnored;
}

void TopLevelWindow::WatchMoveCarriedOut(const QPoint& before)
{
    if (!isVisible() || m_moveCheckTimer)
        return;
    m_placeBeforeMove = before;
    m_reportedSinceMove = false;
    m_moveCheckTimer = startTimer(kMoveReportMilliseconds, Qt::PreciseTimer);
}

bool TopLevelWindow::ClientPositionOnServer(QPoint& position) const
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(connection,
        xcb_translate_coordinates(
            connection, static_cast<xcb_window_t>(winId()), screen->root, 0, 0),
        nullptr);
    if (!reply)
        return false;
    position = QPoint(reply->dst_x, reply->dst_y);
    std::free(reply);
    return true;
}

void TopLevelWindow::CheckMoveCarriedOut()
{
    killTimer(std::exchange(m_moveCheckTimer, 0));
    if (m_reportedSinceMove || !isVisible() || !CanPlaceItself())
        return;
    QPoint client;
    if (!ClientPositionOnServer(client) || client == IntendedClientPosition())
        return;
    // Nothing was reported and the window is not where it was asked to be: the window system
    // ignores the moves. From now on the contents show where the window has been asked to be,
    // measured from where it was before the first move that was ignored.
    m_movesIgnored = true;
    m_shownPosition = m_placeBeforeMove;
    m_contentsOffset = QPoint();
    ShowPlaceByContents();
}

void TopLevelWindow::NoteConfigureReport(bool synthetic, const QPoint& reported)
{
    m_reportedSinceMove = true;
    if (!m_movesIgnored || !synthetic)
        return;
    // A window manager's own report of a place the program asked for, other than the one the
    // window was found at: it carries out moves after all, only late. The contents go back and
    // the window moves again.
    const QPoint stayed = m_shownPosition + QPoint(m_appliedMargins.left(), m_appliedMargins.top());
    if (reported == stayed || !AskedRecently(reported))
        return;
    m_movesIgnored = false;
    scroll(-m_contentsOffset.x(), -m_contentsOffset.y());
    m_contentsOffset = QPoint();
    ApplyGeometry();
}

void TopLevelWindow::ShowPlaceByContents()
{
    // The window stays where the compositor put it; its contents move by as much as the window
    // was asked to move from where it was first shown, so that a shake is still seen.
    const QPoint offset = m_framePosition - m_shownPosition;
    const QPoint step = offset - m_contentsOffset;
    m_contentsOffset = offset;
    if (!step.isNull())
        scroll(step.x(), step.y());
}

void TopLevelWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isVisible() || m_applying || !CanPlaceItself())
        return;
    // A report that comes with other frame margins is the window manager going or coming, not a
    // move of the window: put the window back in its place under the new frame.
    if (CurrentFrameMargins() != m_appliedMargins) {
        ApplyGeometry();
        return;
    }
    const QPoint client = geometry().topLeft();
    const QPoint intended = IntendedClientPosition();
    if (m_movePending) {
        // Until the place asked for after a change of frame is reported, every other report is
        // an older place or the window manager's doing before it saw the request.
        if (client == intended)
            m_movePending = false;
        return;
    }
    // A late report of a place asked for a moment ago is stale too (a window manager may send
    // one after a later move is done, or carry out an earlier request after a later one, such as
    // the place asked for before the window was mapped). Anything else was moved by the user or
    // the window manager: from now on the window system's place is the place.
    if (!AskedRecently(client))
        m_framePosition = client - QPoint(m_appliedMargins.left(), m_appliedMargins.top());
    else if (client != intended) {
        m_checkPlace = true;
        WatchFrame();
    }
}

void TopLevelWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!CanPlaceItself() && std::exchange(m_firstShow, false))
        m_shownPosition = m_framePosition;
    if (CurrentFrameMargins() != m_appliedMargins)
        ApplyGeometry();
    WatchFrame();
}

void TopLevelWindow::WatchFrame()
{
    m_frameWatchTicks = 0;
    if (!m_frameWatchTimer)
        m_frameWatchTimer = startTimer(kFrameWatchIntervalMilliseconds, Qt::PreciseTimer);
}

bool TopLevelWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    // A window manager that takes the window over maps it again inside its own frame. When two
    // take over one after the other, the last one may frame the window at a size it found while
    // the size asked for under the one before was never carried out; the frame margins, and so
    // the size the toolkit believes in, stay the same, and nothing would ask again. Once the
    // frame has held still for the watch's time, the size is asked for once more.
    if (eventType == "xcb_generic_event_t") {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const bool synthetic = (event->response_type & 0x80) != 0;
        switch (event->response_type & 0x7F) {
        case XCB_MAP_NOTIFY:
            m_confirmSize = true;
            WatchFrame();
            break;
        case XCB_CONFIGURE_NOTIFY: {
            // A window manager's report gives the place on the screen; the window system's own
            // gives the place in the frame, which tells nothing of the place on the screen.
            const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
            NoteConfigureReport(synthetic, QPoint(configure->x, configure->y));
            break;
        }
        default:
            break;
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void TopLevelWindow::ConfirmClientSize()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Asked of the window system directly: the toolkit sends nothing for the size it already
    // believes the window has.
    const std::uint32_t size[]
        = { static_cast<std::uint32_t>(width()), static_cast<std::uint32_t>(height()) };
    xcb_configure_window(connection, static_cast<xcb_window_t>(winId()),
        XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
}

void TopLevelWindow::timerEvent(QTimerEvent* event)
{
    if (m_moveCheckTimer && event->timerId() == m_moveCheckTimer)
        return CheckMoveCarriedOut();
    if (event->timerId() != m_frameWatchTimer)
        return QWidget::timerEvent(event);
    if (isVisible() && CurrentFrameMargins() != m_appliedMargins)
        ApplyGeometry();
    else if (std::exchange(m_checkPlace, false) && isVisible() && !m_movePending
        && geometry().topLeft() != IntendedClientPosition())
        ApplyGeometry();
    if (++m_frameWatchTicks >= kFrameWatchTicks) {
        if (isVisible() && std::exchange(m_confirmSize, false))
            ConfirmClientSize();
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
