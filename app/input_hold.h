// Holding the user's input back: keys and clicks that arrive while a guard exists stay in the
// window system's queue, in order, instead of being handled by a pump inside a handler. How it
// fits with the loops and the event hold: app/event_loop.h.
#pragma once

namespace app {

// True while a ScopedUserInputHold exists or events are held (the event hold count is above 0):
// input that arrives then waits for the loop that runs after, instead of reaching controls while
// no handler can answer it.
bool IsUserInputHeld();

// Keeps user input waiting for the guard's lifetime; other events (repaints, timers, a close by
// the window manager) are still handled by the pumps.
class ScopedUserInputHold
{
public:
    ScopedUserInputHold();
    ~ScopedUserInputHold();
    ScopedUserInputHold(const ScopedUserInputHold&) = delete;
    ScopedUserInputHold& operator=(const ScopedUserInputHold&) = delete;
};

} // namespace app
