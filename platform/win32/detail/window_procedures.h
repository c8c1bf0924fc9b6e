// Inside the Win32 backend only: what the program's windows and controls do with the messages the
// system sends them, so that the frame hears of closes, clicks, text changes, activation and
// focus, and the controls behave alike on every system.
#pragma once

#include <windows.h>

namespace platform::detail {

// The window class of the top-level windows, registered on first use.
const wchar_t* TopLevelClassName();

// Hooks a control the backend has just made into the frame: focus changes, notifications of the
// controls a group box holds, pasting into a single-line box, accessible names.
void WatchControl(HWND control);

// What the control's own class does with a message: for the backend's handling of a watched
// control's messages, before or after its own work.
LRESULT ClassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::detail
