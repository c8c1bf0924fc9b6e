// The thread's message queue: handling what is pending and waiting for more. Both stop while a
// quit is requested. The request is kept by the platform layer (platform/quit_request.cpp) rather
// than posted as WM_QUIT, so that no modal loop of the system ends on it and nested pumps cannot
// swallow it.
#include "platform/message_queue.h"

#include "platform/detail/quit_request.h"
#include "platform/win32/detail/input.h"
#include "platform/win32/detail/out_of_memory.h"

#include <limits>
#include <windows.h>

namespace platform {

namespace {

// Everything but keys and clicks: what a pump handles while the user's input is kept waiting.
constexpr UINT kAllButInput = PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;

// Takes one message and handles it as the main loop does; false when none was waiting.
bool HandleOne(UserInput input)
{
    MSG message;
    const UINT filter = input == UserInput::keepWaiting ? kAllButInput : 0;
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | filter))
        return false;
    if (message.message == WM_QUIT) {
        // Posted by somebody else's code: it ends the program as the frame's own request would.
        PostQuitRequest(static_cast<std::int32_t>(message.wParam));
        return false;
    }
    detail::ReportingOutOfMemory([&message] {
        if (!detail::PreTranslateMessage(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    });
    return true;
}

} // namespace

void ProcessPendingMessages(UserInput input)
{
    // A pass that takes longer than a timer's interval finds that timer due again, so the
    // passes stop at a deadline rather than when nothing is left.
    const DWORD start = ::GetTickCount();
    while (!IsQuitRequested() && HandleOne(input)
        && ::GetTickCount() - start < static_cast<DWORD>(kPendingBudgetMilliseconds)) { }
}

void WakeUpQueue()
{
    // The next wait looks at what is in the queue before it sleeps, kept input included, so
    // there is nothing to wake.
}

void WaitForMessages(std::uint32_t timeoutMilliseconds, UserInput input)
{
    if (IsQuitRequested())
        return;
    const DWORD timeout = timeoutMilliseconds == std::numeric_limits<std::uint32_t>::max()
        ? INFINITE
        : static_cast<DWORD>(timeoutMilliseconds);
    // Returns at once while anything is waiting that this wait would handle, also what an
    // earlier look left in the queue; input kept waiting does not wake a wait that keeps it.
    const DWORD wakeOn = input == UserInput::keepWaiting ? kAllButInput >> 16 : QS_ALLINPUT;
    // A wait that ran out found nothing to handle: looking again would only ask the system.
    if (::MsgWaitForMultipleObjectsEx(0, nullptr, timeout, wakeOn, MWMO_INPUTAVAILABLE)
        != WAIT_TIMEOUT)
        ProcessPendingMessages(input);
}

void PostQuitRequest(std::int32_t exitCode)
{
    detail::RecordQuitRequest(exitCode);
}

} // namespace platform
