// The user-interface thread's queue: handling what is pending, waiting for more, and the quit
// request.
//
// Provides: one pass over the events that are ready, a wait for the next event with a timeout,
// the quit request. The quit request is kept here, not in the toolkit's own loop, so nested
// pumping never swallows it. Leaves out: timers for the program (see clock.h), menus,
// accelerators; what happens to each event is the frame's, through frame_hooks.h.
#pragma once

#include <cstdint>

namespace platform {

// Handles every event that is ready now, without waiting, and returns when none is left or a
// quit has been requested. May run handlers.
void ProcessPendingMessages();
// Blocks until an event arrives or `timeoutMilliseconds` have passed, whichever comes first, and
// handles what arrived. Returns at once while a quit is requested. May run handlers.
void WaitForMessages(std::uint32_t timeoutMilliseconds);

// The quit request stays pending until TakeQuitRequest; while it is pending nothing is handled.
void PostQuitRequest(std::int32_t exitCode);
bool IsQuitRequested();
// Removes the pending quit request and returns its exit code (0 when none was pending).
std::int32_t TakeQuitRequest();

} // namespace platform
