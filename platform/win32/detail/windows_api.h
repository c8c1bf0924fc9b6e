// Inside the Win32 backend only: the system's headers, without the macros that would rename the
// interface's own functions. The A/W macros SetWindowText, GetWindowText and
// SetCurrentDirectory would turn platform::SetWindowText into platform::SetWindowTextW; the
// backend always calls the W-functions by their full names.
#pragma once

#include <windows.h>

#undef GetWindowText
#undef SetCurrentDirectory
#undef SetWindowText
