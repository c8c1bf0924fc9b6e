// The termination signals through a self-pipe: the handler writes one byte, a socket notifier
// on the pipe's read end turns it into window closes inside the event loop.
#include "platform/qt/detail/termination_signals.h"

#include "platform/message_queue.h"
#include "platform/qt/detail/top_level_window.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace platform::detail {

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

int g_pipe[2] = { -1, -1 };
// Set by the handler, cleared once the loop has taken the byte.
volatile std::sig_atomic_t g_pending = 0;

extern "C" void OnTerminationSignal(int signalNumber)
{
    if (g_pending) {
        // The loop has not come round since the last one: it may never; let the default end it.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    g_pending = 1;
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// Message boxes first, as their own buttons would close them, and the windows only at a later
// turn of the loop, once the handler that waited for a box has gone on and returned: a user
// cannot close a window under an open message box either. Then the windows, as their close
// boxes would, the frame deciding and destroying; a quit request with 0 behind them.
void CloseEveryWindow()
{
    bool closedABox = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !dynamic_cast<TopLevelWindow*>(widget)) {
            widget->close();
            closedABox = true;
        }
    }
    if (closedABox) {
        QTimer::singleShot(0, qApp, &CloseEveryWindow);
        return;
    }
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            windows.append(widget);
    }
    // A window gone meanwhile (destroyed with another) is skipped.
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
    PostQuitRequest(0);
}

void TakeSignal()
{
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) { }
    g_pending = 0;
    CloseEveryWindow();
}

} // namespace

void HandleTerminationSignals()
{
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { TakeSignal(); });
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace platform::detail
