// Inside the Win32 backend only: what screen readers are told about controls whose name is not
// their text (the two edit boxes), through the system's accessibility interface (MSAA).
#pragma once

#include <string>
#include <windows.h>

namespace platform::detail {

// The answer to WM_GETOBJECT for the client object of `hwnd`: the system's own accessible
// object for the control, with `name` as its name (the system's when empty); for the program's
// own multi-line box, a text box with its text as the value. Returns 0, leaving the request to
// the control, for other objects or when the system cannot make one.
LRESULT AccessibleObjectWithName(HWND hwnd, const std::wstring& name, WPARAM wParam, LPARAM lParam);

} // namespace platform::detail
