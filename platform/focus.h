// Keyboard focus among this layer's windows and controls.
//
// Provides: the window or control that has the keyboard focus, giving it the focus, and the
// control a window last had focused. Leaves out: a memory of the control to focus when a hidden
// or inactive window is activated; the frame keeps that itself and gives the focus in the
// activated hook, and a backend leaves the focus where that hook put it.
#pragma once

#include "platform/window_id.h"

namespace platform {

// The window or control that has the keyboard focus, or none when it is elsewhere.
WindowId GetFocus();
// Gives the window or control the keyboard focus. For a control of a window that is hidden or not
// active, whether it takes the focus before the window is activated is the backend's own.
void SetFocus(WindowId handle);
// The control inside `window` that has the focus, or had it last while the window was active; none
// when no control had it.
WindowId GetWindowFocus(WindowId window);

} // namespace platform
