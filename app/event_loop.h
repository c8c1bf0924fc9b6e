// The event loop, and one pass of it on request.
//
// How it works. Every toolkit event of the process goes through the platform layer, which offers
// input to the window's pre-translation before the control sees it; controls report clicks and
// text changes to their container, and both paths end in RaiseEvent, which calls the bound
// handler synchronously. Handlers can pump events themselves (a wait, a message box, the
// replacement of an edit box), so handlers nest: a click during a shake's wait runs its handler
// inside that wait. Nothing here guards against that; it is how the window stays responsive.
//
// The quit request is the frame's: closing the last window posts it, every pump returns at once
// while it is pending, and only RunEventLoop takes it. A handler suspended in a wait when the
// window closes therefore runs to its end before the loop sees the request.
#pragma once

#include <cstdint>

namespace app {

// Runs until the quit request is taken; returns at once when no window of the program exists.
// Runs handlers.
void RunEventLoop();

// Handles the events that are ready now, pre-translation first, and returns when none is left,
// when the quit request is pending (which stays for RunEventLoop), or after a short time while
// events keep coming: events that arrive while it runs are not chased. While user input is held
// (IsUserInputHeld), keys and clicks stay waiting in order. May run other handlers before it
// returns.
void ProcessPendingEvents();

// Sleeps until an event arrives or `timeoutMilliseconds` have passed, and handles what arrived,
// pre-translation first; keeps user input waiting while it is held, as ProcessPendingEvents does.
// Returns at once while the quit request is pending. May run other handlers before it returns.
void WaitForEvents(std::uint32_t timeoutMilliseconds);

bool IsEventLoopRunning();
// The exit code of the quit request that ended the loop; 0 when it ended without one.
std::int32_t EventLoopExitCode();

// Called when a window of the program has been destroyed: posts the quit request when no window
// is left and the loop is running.
void QuitWhenNoWindowLeft();

} // namespace app
