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

// The end of a wait with a timeout, as a thread timer. A wait that sleeps in GetMessage costs
// the system what the main loop's wait costs, where MsgWaitForMultipleObjectsEx after a
// PeekMessage sets the queue's wake-up mask anew every time (under Wine one more request to its
// server for every message); the timer stays armed as long as the waits that follow one another
// end at the same time, as the delay's waits do, so that it is set once for all of them. Its
// procedure kills it when somebody else's loop (a message box's) dispatches it.
struct WakeUpTimer
{
    UINT_PTR id = 0;
    DWORD deadline = 0; // GetTickCount() when it is due
};
WakeUpTimer g_wakeUp;

// The system's timers run no shorter than this; a shorter wait sleeps in
// MsgWaitForMultipleObjectsEx, which keeps the time to the millisecond.
constexpr DWORD kShortestTimer = USER_TIMER_MINIMUM;
// A timer set for a deadline this close to the one asked for serves: due up to a millisecond
// late (the program's tick count and the system's may turn over at different moments), or up to
// a tick of the system's clock early, after which the next wait sets it anew.
constexpr DWORD kLateAllowed = 1;
constexpr DWORD kEarlyAllowed = 16;

void DisarmWakeUp()
{
    if (g_wakeUp.id != 0)
        ::KillTimer(nullptr, g_wakeUp.id);
    g_wakeUp = {};
}

void CALLBACK WakeUpDue(HWND, UINT, UINT_PTR id, DWORD)
{
    if (id == g_wakeUp.id)
        DisarmWakeUp();
    else
        ::KillTimer(nullptr, id);
}

bool IsWakeUp(const MSG& message)
{
    return message.message == WM_TIMER && message.hwnd == nullptr && g_wakeUp.id != 0
        && message.wParam == g_wakeUp.id;
}

// True when the timer is set for `timeout` from now, set anew if need be.
bool ArmWakeUp(DWORD timeout)
{
    const DWORD deadline = ::GetTickCount() + timeout;
    if (g_wakeUp.id != 0) {
        // Signed distances stay right when the tick count wraps.
        const auto late = static_cast<LONG>(g_wakeUp.deadline - deadline);
        if (late <= static_cast<LONG>(kLateAllowed) && -late <= static_cast<LONG>(kEarlyAllowed))
            return true;
    }
    // With the timer's own id it is set anew in place rather than added.
    const UINT_PTR id = ::SetTimer(nullptr, g_wakeUp.id, timeout, &WakeUpDue);
    if (id == 0) {
        DisarmWakeUp();
        return false;
    }
    g_wakeUp = { id, deadline };
    return true;
}

// Handles one message as the main loop does.
void Handle(MSG& message)
{
    if (IsWakeUp(message)) {
        // Only there to end a wait; whichever pump finds it, it has done its work.
        DisarmWakeUp();
        return;
    }
    detail::ReportingOutOfMemory([&message] {
        if (!detail::PreTranslateMessage(message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    });
}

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
    Handle(message);
    return true;
}

// Waits for the next message of any kind, or for the wake-up timer, and handles it: the main
// loop's GetMessage.
void WaitAndHandleOne()
{
    MSG message;
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == -1)
        return;
    if (got == 0) {
        PostQuitRequest(static_cast<std::int32_t>(message.wParam));
        return;
    }
    Handle(message);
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
    const bool forever = timeoutMilliseconds == std::numeric_limits<std::uint32_t>::max();
    // Keys and clicks kept waiting need the queue's filters, which only PeekMessage has; so does
    // a time shorter than the system's timers.
    if (input == UserInput::handle && (forever || timeoutMilliseconds >= kShortestTimer)) {
        // GetMessage looks at what is in the queue before it sleeps, messages an earlier look
        // left there included, and wakes for every kind. It hands over one message at a time, as
        // in the main loop; the caller waits again for the next, which is there at once.
        if (forever)
            DisarmWakeUp();
        if (forever || ArmWakeUp(static_cast<DWORD>(timeoutMilliseconds))) {
            WaitAndHandleOne();
            return;
        }
    }
    const DWORD timeout = forever ? INFINITE : static_cast<DWORD>(timeoutMilliseconds);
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
