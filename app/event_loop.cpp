// The event loop.
#include "app/event_loop.h"

#include "app/input_hold.h"
#include "app/loaded_windows.h"
#include "platform/message_queue.h"

#include <limits>

namespace app {

namespace {
bool g_loopRunning = false;
std::int32_t g_exitCode = 0;
} // namespace

void RunEventLoop()
{
    g_loopRunning = true;
    if (!AnyWindowExists())
        return;
    for (;;) {
        if (platform::IsQuitRequested()) {
            g_exitCode = platform::TakeQuitRequest();
            return;
        }
        platform::WaitForMessages(std::numeric_limits<std::uint32_t>::max());
    }
}

void ProcessPendingEvents()
{
    platform::ProcessPendingMessages(
        IsUserInputHeld() ? platform::UserInput::keepWaiting : platform::UserInput::handle);
}

bool IsEventLoopRunning()
{
    return g_loopRunning;
}

std::int32_t EventLoopExitCode()
{
    return g_exitCode;
}

void QuitWhenNoWindowLeft()
{
    if (g_loopRunning && !AnyWindowExists())
        platform::PostQuitRequest(0);
}

} // namespace app
