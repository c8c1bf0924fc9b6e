// One line and exit code 1 when the X server goes away.
#include "platform/qt/detail/display_loss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

// The one function of the X library needed here, declared by hand: its header defines macros
// (CursorShape, None, ...) that break the toolkit's headers.
extern "C" {
struct _XDisplay;
using XIOErrorHandler = int (*)(_XDisplay*);
XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler);
}

namespace platform::detail {

namespace {

std::atomic<bool> g_ending = false;
QtMessageHandler g_previousHandler = nullptr;

// Both libraries may notice the loss, on different threads; the first says so and ends the
// process at once, before the exit handlers give the other a chance to add its own report. A
// second caller waits for the end.
[[noreturn]] void EndForLostDisplay()
{
    if (!g_ending.exchange(true)) {
        static constexpr char kLine[] = "hehe-chat: the connection to the display was lost\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
        std::_Exit(1);
    }
    for (;;)
        pause();
}

int OnXlibInputOutputError(_XDisplay*)
{
    EndForLostDisplay();
}

void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The toolkit's own word that its connection to the X server broke; it would exit next.
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        EndForLostDisplay();
    if (g_previousHandler) {
        g_previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void EndInOneLineWhenTheDisplayGoes()
{
    XSetIOErrorHandler(&OnXlibInputOutputError);
    g_previousHandler = qInstallMessageHandler(&OnToolkitMessage);
}

} // namespace platform::detail
