// Inside the platform layer only: ending the program cleanly on the signals that ask it to end.
#pragma once

namespace platform::detail {

// From now on SIGTERM, SIGINT and SIGHUP close every top-level window as its close box would, on
// the user-interface thread at the next turn of any event loop (nested ones included), so the
// program ends as it does when the user closes its window, with exit code 0. A quit request
// with 0 follows for the case that no window was there to close or one stayed open. The signal
// handler only writes the signal's number to a pipe; everything else runs in the loop. A second
// such signal that arrives before the first has been handled (the loop is stuck) ends the
// process at once with the signal's default action. Needs the application object; call once.
void HandleTerminationSignals();

} // namespace platform::detail
