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
    for (;;) {
        // Two passes before every look at the clock: a message that a pass's handlers post (a
        // repaint after a move, a notification) is handled in the same round, and a wait of 1 ms
        // still handles what was waiting when it was called.
        app::ProcessPendingEvents();
        app::ProcessPendingEvents();
        // Elapsed time as an unsigned difference stays right when the tick count wraps.
        const std::uint32_t elapsed = platform::TickCount() - start;
        if (elapsed > duration)
            return;
        const std::uint32_t remaining = duration - elapsed + 1;
        if (platform::IsQuitRequested())
            platform::SleepMilliseconds(remaining);
        else
            app::WaitForEvents(remaining);
    }
}

} // namespace services
