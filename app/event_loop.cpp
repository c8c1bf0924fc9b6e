// The event loop.
#include "app/event_loop.h"

#include "app/input_hold.h"
#include "app/loaded_windows.h"
#include "platform/message_queue.h"
#include "platform/temporary_change.h"

#include <limits>

namespace app {

namespace {
bool g_loopRunning = false;
std::int32_t g_exitCode = 0;
} // namespace

void RunEventLoop()
{
    // g_loopRunning is what QuitWhenNoWindowLeft checks, so a window destroyed outside this call
    // posts no quit request.
    const platform::TemporaryChange running(g_loopRunning, true);
    if (!AnyWindowExists())
        return;
    for (;;) {
        if (platform::IsQuitRequested()) {
            // The taken code is kept for EventLoopExitCode.
            g_exitCode = platform::TakeQuitRequest();
            return;
        }
        // A pending quit request makes the wait return at once, so the check above sees it on the
        // next turn.
        WaitForEvents(std::numeric_limits<std::uint32_t>::max());
    }
}

namespace {

platform::UserInput UserInputNow()
{
    // Either kind of hold, input or event, keeps keys and clicks queued.
    return IsUserInputHeld() ? platform::UserInput::keepWaiting : platform::UserInput::handle;
}

} // namespace

void ProcessPendingEvents()
{
    platform::ProcessPendingMessages(UserInputNow());
}

void WaitForEvents(std::uint32_t timeoutMilliseconds)
{
    platform::WaitForMessages(timeoutMilliseconds, UserInputNow());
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
