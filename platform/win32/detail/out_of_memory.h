// Memory that cannot be had while the system has called into the backend (a window procedure, a
// hook) or while the pump hands a message on. A std::bad_alloc must not unwind through the
// system's own frames, which know nothing of it, nor leave the pump: it is caught where the
// backend is entered and becomes the frame's out-of-memory report, as on the toolkit's side.
#pragma once

#include <new>
#include <windows.h>

namespace platform::detail {

// Calls the frame's out-of-memory hook, which ends the program with its fatal report; without a
// hook, or should it return, one line on stderr and exit code 1.
[[noreturn]] void ReportOutOfMemory();

// Runs `action`; an allocation failure in it is reported once the failed work has been left.
template <typename Action> auto ReportingOutOfMemory(Action&& action) -> decltype(action())
{
    try {
        return action();
    } catch (const std::bad_alloc&) {
    }
    ReportOutOfMemory();
}

// A window procedure or hook procedure that reports an allocation failure inside it.
template <WNDPROC procedure>
LRESULT CALLBACK GuardedProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ReportingOutOfMemory([=] { return procedure(hwnd, message, wParam, lParam); });
}
template <HOOKPROC procedure> LRESULT CALLBACK GuardedHook(int code, WPARAM wParam, LPARAM lParam)
{
    return ReportingOutOfMemory([=] { return procedure(code, wParam, lParam); });
}

} // namespace platform::detail
