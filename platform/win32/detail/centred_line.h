// Inside the Win32 backend only: the single-line box's one line in the vertical middle of the box.
//
// The system's single-line box draws its line at the top of its client area. The backend makes
// the client area exactly one line high (the height of "W" in the box's font) and places it at
// top + (inner height - line height) / 2 inside the edge; the space above and below becomes part
// of the box's frame, painted in the box's background, and a click there is a click on the border,
// which leaves the caret where it was.
#pragma once

#include "platform/win32/detail/windows_api.h"

namespace platform::detail {

// Narrows `client`, the client rectangle the default calculation left inside the box's edge, to
// the one line, centred. A box too low for a whole line keeps the rectangle as it is.
void CentreLine(HWND edit, RECT& client);

// Paints the space above and below the line in the brush the box's container gives the box for
// its background. Called after the default painting of the frame.
void PaintAroundLine(HWND edit);

// The hit-test code of a point on the box's window (screen coordinates) as the default test
// gave it: a point above or below the line counts as on the border.
LRESULT HitTestAroundLine(HWND edit, LPARAM point, LRESULT defaultCode);

// Has the system calculate the box's frame anew, after its font has changed.
void RecalculateFrame(HWND edit);

} // namespace platform::detail
