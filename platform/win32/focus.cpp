// Keyboard focus. The system gives the focus only within the active window; focus given to a
// control of a hidden or inactive window is left to the frame, which gives it on activation.
#include "platform/focus.h"

#include "platform/win32/detail/registry.h"

namespace platform {

WindowId GetFocus()
{
    return detail::OwningHandle(::GetFocus());
}

void SetFocus(WindowId handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return;
    const HWND root = ::GetAncestor(hwnd, GA_ROOT);
    if (::GetActiveWindow() == root && ::IsWindowVisible(root))
        ::SetFocus(hwnd);
}

WindowId GetWindowFocus(WindowId window)
{
    const HWND hwnd = detail::HwndOf(window);
    if (!hwnd)
        return WindowId::none;
    const HWND focus = ::GetFocus();
    if (focus && focus != hwnd && ::IsChild(hwnd, focus))
        return detail::OwningHandle(focus);
    const detail::RegisteredWindow* entry = detail::EntryOf(window);
    return entry && detail::HwndOf(entry->focus) ? entry->focus : WindowId::none;
}

} // namespace platform
