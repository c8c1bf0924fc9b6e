// The event-pumping delay.
#include "services/delay.h"

#include "app/event_loop.h"
#include "platform/clock.h"
#include "platform/message_queue.h"

namespace services {

void WaitProcessingEvents(std::int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    const auto duration = static_cast<std::uint32_t>(milliseconds);
    const std::uint32_t start = platform::TickCount();
    // Two passes over what was waiting when the wait began: a message that the first pass's
    // handlers post (a repaint after a move, a notification) is handled before the wait goes on,
    // and a wait of 1 ms still handles all of it.
    app::ProcessPendingEvents();
    app::ProcessPendingEvents();
    for (;;) {
        // Elapsed time as an unsigned difference stays right when the tick count wraps.
        const std::uint32_t elapsed = platform::TickCount() - start;
        if (elapsed > duration)
            return;
        const std::uint32_t remaining = duration - elapsed + 1;
        // Each wait returns at once for whatever is in the queue, what the last handlers posted
        // included, so no pass is needed between waits: on some systems every look at an empty
        // queue costs a request to the window system and gives the processor away.
        if (platform::IsQuitRequested())
            platform::SleepMilliseconds(remaining);
        else
            app::WaitForEvents(remaining);
    }
}

} // namespace services
