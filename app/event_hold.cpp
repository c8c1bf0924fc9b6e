// The event hold count.
#include "app/event_hold.h"

#include "platform/message_queue.h"

namespace app {

namespace {
std::int32_t g_holdCount = 0;
}

std::int32_t EventHoldCount()
{
    return g_holdCount;
}

void RaiseEventHold()
{
    ++g_holdCount;
}

void LowerEventHold()
{
    if (g_holdCount > 0 && --g_holdCount == 0)
        platform::WakeUpQueue(); // the input kept waiting meanwhile
}

} // namespace app
