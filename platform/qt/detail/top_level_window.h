// Inside the platform layer only: the top-level window widget.
#pragma once

#include "platform/window.h"
#include "platform/window_id.h"

#include <array>
#include <cstddef>

#include <QMargins>
#include <QPoint>
#include <QWidget>

namespace platform::detail {

// A fixed-size top-level window whose outer rectangle, window-manager frame included, is the one
// asked for. The frame's size is known only after the window manager has framed the window, so
// the client size and place are corrected whenever the frame margins change.
//
// The place reported to callers is the one last asked for, until the window system reports a
// place of its own choosing (a move by the user), so that a series of relative moves never builds
// on a stale report of an earlier place, however late it comes. When the window manager
// goes away or a new one takes over, the window keeps its place rather than following where the
// frame change left it.
//
// The outer size asked for holds the controls under a frame like the one the window was laid out
// for. Under a taller title bar or wider borders the client area would cut the controls off, so
// the window grows by the difference, about its centre, for as long as the frame needs it; the
// grown size is the size reported, and asking for it keeps the size asked for before.
//
// A Wayland client can neither learn nor choose where its window is. There the place asked for is
// still the place reported, and the window's contents move by as much as the window was asked to
// move since it was first shown, so that a shake is seen. An X11 window manager may ignore moves
// as well, without a word: when a move brings no report from the window system and the window is
// found where it was, the window does the same from then on, until the window system is seen
// carrying out a move after all.
class TopLevelWindow : public QWidget
{
public:
    TopLevelWindow(const QString& title, const Rect& outer, const WindowStyle& style);

    void SetOuterRect(const Rect& outer);
    Rect OuterRect() const;
    void SetStyle(const WindowStyle& style);
    WindowStyle Style() const { return m_style; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    static Qt::WindowFlags FlagsFor(const WindowStyle& style);
    QMargins CurrentFrameMargins() const;
    void ApplyGeometry();
    void GrowToHoldControls(const QMargins& margins);
    QSize OuterSize() const { return m_outerSize + m_growth; }
    bool FollowFrameChange(const QMargins& margins);
    // Where the client area is when the frame is where the program last put it.
    QPoint IntendedClientPosition() const;
    bool AskedRecently(const QPoint& position) const;
    void WatchFrame();
    bool CanPlaceItself() const;
    void ShowPlaceByContents();
    // Checks a moment after a move of the shown window that the window system carried it out.
    void WatchMoveCarriedOut(const QPoint& before);
    void CheckMoveCarriedOut();
    void NoteConfigureReport(bool synthetic, const QPoint& reported);
    bool ClientPositionOnServer(QPoint& position) const;
    void ConfirmClientSize();

    WindowStyle m_style;
    QPoint m_framePosition;
    // The outer size, frame included, as asked for, and how much the frame makes it grow.
    QSize m_outerSize;
    QSize m_growth { 0, 0 };
    QMargins m_appliedMargins;
    QMargins m_lostMargins;
    // The client-area places asked for last: a report of one of them is an echo, not a move.
    std::array<QPoint, 8> m_recentlyAsked {};
    std::size_t m_nextAsked = 0;
    bool m_movePending = false;
    bool m_applying = false;
    bool m_untilWidgetKnowsFrame = false;
    // Set when the window is mapped: once the frame has settled, the size the toolkit believes
    // in is asked of the window system again.
    bool m_confirmSize = false;
    // Set by a report of a place asked for earlier than the last: the window manager may have
    // carried that request out after the last one, leaving the window there. At the frame
    // watch's next tick, a window that is not where it was last asked to be is asked again.
    bool m_checkPlace = false;
    // Where a window that cannot place itself was asked to be when first shown, and how far its
    // contents are moved from their places to show where it has been asked to be since.
    QPoint m_shownPosition;
    QPoint m_contentsOffset;
    bool m_firstShow = true;
    // Set once the window system has been found ignoring the program's moves.
    bool m_movesIgnored = false;
    // Whether the window system has reported the window's geometry since the move being checked.
    bool m_reportedSinceMove = false;
    int m_moveCheckTimer = 0;
    // The place the window was asked to be before the first move being checked.
    QPoint m_placeBeforeMove;
    int m_frameWatchTimer = 0;
    int m_frameWatchTicks = 0;
};

} // namespace platform::detail
