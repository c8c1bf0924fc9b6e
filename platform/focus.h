// Keyboard focus among this layer's windows and controls.
#pragma once

#include "platform/native_handle.h"

namespace platform {

// The window or control that has the keyboard focus, or none when it is elsewhere.
NativeHandle GetFocus();
void SetFocus(NativeHandle handle);
// The control inside `window` that has the focus or last had it while the window was active, or
// none.
NativeHandle GetWindowFocus(NativeHandle window);

} // namespace platform
