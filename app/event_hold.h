// The event hold count: while it is above 0, raised events run no handler and are dropped. How it
// fits with the loops and the other hold: app/event_loop.h.
#pragma once

#include <cstdint>

namespace app {

std::int32_t EventHoldCount();
void RaiseEventHold();
// Lowers the count by one, never below 0.
void LowerEventHold();

// Holds events for the guard's lifetime.
class ScopedEventHold
{
public:
    ScopedEventHold() { RaiseEventHold(); }
    ~ScopedEventHold() { LowerEventHold(); }
    ScopedEventHold(const ScopedEventHold&) = delete;
    ScopedEventHold& operator=(const ScopedEventHold&) = delete;
};

} // namespace app
