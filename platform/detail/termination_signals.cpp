// The termination signals through a self-pipe: the handler writes one byte, a socket notifier
// on the pipe's read end turns it into window closes inside the event loop.
#include "platform/detail/termination_signals.h"

#include "platform/detail/top_level_window.h"
#include "platform/message_queue.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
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

void CloseEveryWindow()
{
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof bytes) > 0) { }
    g_pending = 0;
    // As the close box does; the frame decides and destroys. A window destroyed by an earlier
    // close (a message box with its owner) is not in the list any more when its turn comes.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<TopLevelWindow*>(widget); window && window->isVisible())
            window->close();
    }
    PostQuitRequest(0);
}

} // namespace

void HandleTerminationSignals()
{
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { CloseEveryWindow(); });
    struct sigaction action = {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace platform::detail
