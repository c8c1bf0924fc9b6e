// Inside the Win32 backend only: the single-line box's one line in the vertical middle of the box.
//
// The single-line box draws its line at the top of its client area. The backend makes
// the client area exactly one line high (the height of "W" in the box's font) and places it at
// top + (inner height - line height) / 2 inside the edge; the space above and below becomes part
// of the box's frame, painted in the box's background, and a click there is a click on the border,
// which leaves the caret where it was.
#pragma once

#include <windows.h>

namespace platform::detail {

// Answers what keeps the single-line box `edit`'s line in the middle, each time after the box's own
// answer: the calculation of its client area, the painting of its frame, the hit test and a new
// font (a screen of other dots per inch gives the controls a new font too). Returns false,
// leaving the message to the caller, for every other message.
bool CentredLineProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Has the system calculate the box's frame anew: for a box that got its font before it was
// watched.
void RecalculateFrame(HWND edit);

} // namespace platform::detail
