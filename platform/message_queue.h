// The user-interface thread's queue: handling what is pending, waiting for more, and the quit
// request.
//
// Provides: one pass over the events that are ready, a wait for the next event with a timeout,
// the quit request. The quit request is kept here, not in the toolkit's own loop, so nested
// pumping never swallows it. Leaves out: timers for the program (see clock.h), menus,
// accelerators; what happens to each event is the frame's, through frame_hooks.h. How the frame's
// loops nest on top of this: app/event_loop.h.
#pragma once

#include <cstdint>

namespace platform {

enum class UserInput {
    handle,
    keepWaiting, // keys and clicks stay in the window system's queue, in order, for a later pump
};

// Handles the events that are ready now, without waiting, and returns when none is left, when a
// quit has been requested, or once kPendingBudgetMilliseconds have passed while events kept
// coming (a timer that is due again after every pass must not keep it running). May run
// handlers.
void ProcessPendingMessages(UserInput input = UserInput::handle);
inline constexpr int kPendingBudgetMilliseconds = 100;
// Makes the next wait look at what is ready before it sleeps, input that was kept waiting
// included: that input arrived earlier and would otherwise wait for something new to arrive.
void WakeUpQueue();
// Blocks until an event arrives or `timeoutMilliseconds` have passed, whichever comes first, and
// handles what arrived: at least the first event, what came with it either now or in the next
// pump, which then finds it at once. With `keepWaiting`, keys and clicks stay queued as
// ProcessPendingMessages keeps them. Returns at once while a quit is requested. May run handlers.
void WaitForMessages(std::uint32_t timeoutMilliseconds, UserInput input = UserInput::handle);

// The quit request stays pending until TakeQuitRequest; while it is pending nothing is handled.
void PostQuitRequest(std::int32_t exitCode);
bool IsQuitRequested();
// Removes the pending quit request and returns its exit code (0 when none was pending).
std::int32_t TakeQuitRequest();

} // namespace platform
