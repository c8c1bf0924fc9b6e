// The event loop, and one pass of it on request.
//
// How the loops nest. This is the one place that tells it; the headers of the pumps point here.
//
// The main loop. RunEventLoop sleeps until the window system has something, has the platform
// deliver it, and goes round again until it finds the quit request. Every event of the process
// passes through the platform backend, which offers keys, characters and mouse input to the
// window's pre-translation (PreTranslate) before the control sees it; controls report clicks and
// text changes to their container (HandleNotification); windows report closing, destruction,
// activation and focus (window_events.h). All of these end in RaiseEvent, which calls the bound
// handler synchronously, on this one thread, to its end.
//
// Pumps inside handlers. A handler may handle events before it returns, and every event handled
// there may run another handler inside it: ProcessPendingEvents (one pass over what is ready),
// WaitProcessingEvents (the shake's waits: passes and sleeps until its time is up,
// services/delay.h), the replacement of an edit box when its multiLine changes (a pass before
// and one after, ReplaceEditBox), building a window (LoadWindow), and the message box's own
// modal loop (services/message_box.h), which the backend runs and which goes through the same
// pre-translation. So handlers nest: a click during a shake's wait runs its handler inside that
// wait, and a second shake runs inside the first. Nothing guards against that; it is how the
// window stays responsive. After any call that may pump, a handler looks its controls up again.
//
// The holds. While the event hold count is above 0 (event_hold.h: building a window, replacing
// an edit box, the fatal report, the end processing), events are still delivered and handled by
// the controls, but RaiseEvent runs no handler and drops the event. While user input is held
// (input_hold.h: a send in progress, or any event hold), the pumps leave keys and clicks queued
// in the window system, in order, and handle only the rest (painting, timers, a close from
// outside); input held back is handled by the first pump after the hold ends, which the end of
// the hold wakes.
//
// Destruction. Closing a window destroys it at once as far as the program can tell (its handles
// stop being windows, and the quit request is posted when it was the last one), even from inside
// a handler of one of its own controls; the backend frees what it must free later, once no event
// is being delivered (platform/window.h).
//
// The quit request. It is the frame's, kept in the platform's queue state and not in any
// toolkit loop (platform/message_queue.h): closing the last window posts it while the loop runs,
// every pump returns at once while it is pending, a wait just lets its time pass, and only
// RunEventLoop takes it. A handler suspended in a wait when the window closes therefore runs to
// its end before the loop sees the request, and the process ends with the request's exit code.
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

// The exit code of the quit request that ended the loop; 0 when it ended without one.
std::int32_t EventLoopExitCode();

// Called when a window of the program has been destroyed: posts the quit request when no window
// is left and the loop is running.
void QuitWhenNoWindowLeft();

} // namespace app
