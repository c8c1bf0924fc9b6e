// Holding the user's input back.
#include "app/input_hold.h"

#include "app/event_hold.h"

namespace app {

namespace {
int g_inputHolds = 0;
}

bool IsUserInputHeld()
{
    return g_inputHolds > 0 || EventHoldCount() > 0;
}

ScopedUserInputHold::ScopedUserInputHold()
{
    ++g_inputHolds;
}

ScopedUserInputHold::~ScopedUserInputHold()
{
    --g_inputHolds;
}

} // namespace app
