// Inside the Qt backend only: a thread the toolkit could not start.
#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::detail {

// The toolkit does its work on threads of its own: reading the X connection, the session bus,
// filling large areas when it paints. When it cannot start one (the system's limit on processes
// or on memory is reached) it only says so and then waits for the thread for ever. Given one of
// the toolkit's messages, ends the process with exit code 1 and one line on stderr when the
// message says that a thread could not be started; returns otherwise.
void EndIfAThreadCouldNotStart(QtMsgType type, const QString& text);

// From now on every message of the toolkit is looked at by EndIfAThreadCouldNotStart first and
// then handled as before. Call once, after the application object is made.
void WatchForThreadsThatCannotStart();

} // namespace platform::detail
