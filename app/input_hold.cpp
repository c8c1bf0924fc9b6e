// Holding the user's input back.
#include "app/input_hold.h"

#include "app/event_hold.h"
#include "platform/message_queue.h"

namespace app {

namespace {
int g_inputHolds = 0;
}

bool IsUserInputHeld()
{
    // Any event hold also holds user input.
    return g_inputHolds > 0 || EventHoldCount() > 0;
}

ScopedUserInputHold::ScopedUserInputHold()
{
    ++g_inputHolds;
}

ScopedUserInputHold::~ScopedUserInputHold()
{
    // Only the last guard's end wakes the queue, so held input gets handled.
    if (--g_inputHolds == 0)
        platform::WakeUpQueue();
}

} // namespace app
