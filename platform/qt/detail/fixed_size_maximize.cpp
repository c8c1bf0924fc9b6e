// Undoing the maximising of a fixed-size window without breaking the Wayland protocol.
#include "platform/qt/detail/fixed_size_maximize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform::detail {

namespace {

constexpr Qt::WindowStates kFillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Lives on the native window of one top-level widget.
class MaximizeUndoer : public QObject
{
public:
    MaximizeUndoer(QWidget* widget, QWindow* window)
        : QObject(window)
        , m_widget(widget)
        , m_window(window)
    {
        connect(window, &QWindow::windowStateChanged, this, &MaximizeUndoer::OnStateAsked);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && event->spontaneous())
            OnStateApplied();
        return false;
    }

private:
    // Called as soon as anybody asks for a new state, the toolkit's title bar included; the
    // request is on its way to the compositor already.
    void OnStateAsked(Qt::WindowState state)
    {
        if (!m_widget || m_undoing || !(state & kFillingStates))
            return;
        if (m_widget->minimumSize() != m_widget->maximumSize())
            return;
        m_undoing = true;
        m_fixedSize = m_widget->maximumSize();
        // The compositor's answer sizes the window to the screen, and the window must take that
        // size while it is maximised.
        m_widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }

    // Called when the compositor's state has been applied to the window.
    void OnStateApplied()
    {
        if (!m_widget || !m_undoing)
            return;
        if (m_window->windowStates() & kFillingStates) {
            // The toolkit counts the compositor's state as its own only once it has applied all
            // of it, after this report; asked earlier, it would find nothing to undo.
            QTimer::singleShot(0, this, [this] {
                if (m_window->windowStates() & kFillingStates)
                    m_window->setWindowStates(m_window->windowStates() & ~kFillingStates);
            });
            return;
        }
        m_undoing = false;
        m_widget->setFixedSize(m_fixedSize);
    }

    QPointer<QWidget> m_widget;
    QWindow* m_window;
    QSize m_fixedSize;
    bool m_undoing = false;
};

} // namespace

void KeepFromBeingMaximized(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    QWindow* handle = window->windowHandle();
    if (!handle || handle->findChild<MaximizeUndoer*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new MaximizeUndoer(window, handle);
}

} // namespace platform::detail
