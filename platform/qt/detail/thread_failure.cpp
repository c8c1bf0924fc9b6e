// Inside the Qt backend only: ending in one line when the toolkit cannot start a thread.
#include "platform/qt/detail/thread_failure.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include <QMessageLogContext>

namespace platform::detail {

namespace {

QtMessageHandler g_previousHandler = nullptr;

void WatchMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    EndIfAThreadCouldNotStart(type, text);
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    else
        qt_message_output(type, context, text);
}

} // namespace

void EndIfAThreadCouldNotStart(QtMsgType, const QString& text)
{
    static const QString kPrefix = QStringLiteral("QThread::start: Thread creation error");
    if (!text.startsWith(kPrefix))
        return;
    // The toolkit gives the system's reason in brackets after its words.
    std::string line = "hehe-chat: cannot start a thread";
    const QString reason = text.mid(kPrefix.size()).trimmed();
    if (reason.size() > 2 && reason.startsWith(QLatin1Char('('))
        && reason.endsWith(QLatin1Char(')')))
        line += ": " + reason.mid(1, reason.size() - 2).toStdString();
    line += " (too many processes, or too little memory)\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(1);
}

void WatchForThreadsThatCannotStart()
{
    g_previousHandler = qInstallMessageHandler(&WatchMessage);
}

} // namespace platform::detail
