// Waiting while the window stays responsive. How its passes nest with the other loops:
// app/event_loop.h.
#pragma once

#include <cstdint>

namespace services {

// Waits `milliseconds` while handling every event that arrives, pre-translation first; handlers
// of those events run to completion inside the wait. Returns at once, handling nothing, for 0 or
// less. Otherwise handles whatever is waiting at least twice and returns at the first check after
// more than `milliseconds` have passed, also across the wrap of the 32-bit tick count. Between
// events the thread sleeps instead of polling. Once the quit request is pending (the last window
// was closed), the wait handles nothing more and just lets its time pass; the request stays for
// the event loop. May run other handlers before it returns.
void WaitProcessingEvents(std::int32_t milliseconds);

} // namespace services
