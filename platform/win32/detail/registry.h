// Inside the Win32 backend only: the table that turns handles into native windows and back, with
// what the backend keeps for each window.
#pragma once

#include "platform/controls.h"
#include "platform/detail/handle_registry.h"
#include "platform/native_handle.h"

#include <cstdint>
#include <string>
#include <windows.h>

namespace platform::detail {

struct RegisteredWindow : HandleFacts
{
    HWND hwnd = nullptr;
    // Controls: what screen readers call the control, when it is not its own text.
    std::wstring accessibleName;
    // Top-level windows: the outer rectangle last asked for, in logical pixels, which is the
    // window's place as long as the native window is where that request put it.
    Rect askedOuter;
    bool hasAskedOuter = false;
    // Top-level windows: the dots per inch their controls are laid out for.
    std::uint32_t dpi = 96;
    // Top-level windows: the control that has the focus while the window is active, or had it
    // last while the window was active.
    NativeHandle focus = NativeHandle::none;
};

NativeHandle Register(HWND hwnd, HandleRole role, ControlType type = ControlType::pushButton,
    std::int32_t commandNumber = 0);
// Forgets the window; its handle stops being valid for good.
void Unregister(HWND hwnd);
// Lets the handle of `old` name `replacement` from now on; `old` is forgotten.
void Rebind(HWND old, HWND replacement);

RegisteredWindow* EntryOf(NativeHandle handle);
// The native window of a valid handle, or nullptr.
HWND HwndOf(NativeHandle handle);
// The handle of exactly this native window, or none.
NativeHandle HandleOf(HWND hwnd);
// The handle of the nearest registered window that is `hwnd` or holds it, or none.
NativeHandle OwningHandle(HWND hwnd);
// The registered window that holds `handle`'s window (its container), or none.
NativeHandle ContainerOf(NativeHandle handle);
// The top-level window's entry of a window or control, or nullptr.
RegisteredWindow* TopLevelEntryOf(HWND hwnd);

} // namespace platform::detail
