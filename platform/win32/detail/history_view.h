// Inside the Win32 backend only: the program's own edit box, the window class that stands for the
// system's EDIT control wherever a box wraps its lines and for every single-line box.
//
// The system's control lays out a wrapped paragraph in time that grows with the square of its
// length, and every append costs more as its text grows; this box keeps its text once, lays it
// out by paragraph (a paragraph is the text between two CR LF line breaks) and keeps each
// paragraph's lines, so that an append lays out only the paragraphs it touches, and draws only
// the lines in sight. Character widths are measured once per character and font.
//
// It answers the EDIT messages the backend and its tests send (WM_SETTEXT, WM_GETTEXT,
// WM_GETTEXTLENGTH, EM_SETSEL, EM_GETSEL, EM_REPLACESEL, EM_SCROLLCARET, EM_SETREADONLY,
// EM_GETLINECOUNT, EM_LINEFROMCHAR, EM_LINEINDEX, EM_GETFIRSTVISIBLELINE, EM_SETLIMITTEXT,
// EM_GETLIMITTEXT, EM_CANUNDO, EM_UNDO, EM_EMPTYUNDOBUFFER, WM_COPY, WM_CUT, WM_PASTE,
// WM_CLEAR, WM_UNDO, WM_SETFONT, WM_GETFONT), takes the EDIT styles ES_READONLY and
// ES_NOHIDESEL, reports EN_CHANGE to its parent on every change but a whole new text, and raises
// a value change for screen readers on every change. For its user: the caret, selection by mouse
// (click, drag, double click on a word, Shift+click) and keyboard (arrows, Ctrl+arrows, Home,
// End, Ctrl+Home, Ctrl+End, Page Up, Page Down, Shift to extend), typing, Backspace, Delete,
// Enter, the clipboard keys, one level of undo, the context menu, the wheel and the vertical
// scroll bar. Lines wrap by the rule of platform/detail/wrap_rule.h: at break points while the box
// wraps at word boundaries, anywhere once a long unbroken run ends that.
//
// Made without ES_MULTILINE it is the single-line box: its whole text is one line that never
// wraps and scrolls sideways to keep the caret in sight, it takes no line break or tab from the
// keyboard, pastes the clipboard's whole text with its NULs left out, and reports EN_CHANGE for a
// whole new text too, as the system's single-line box does.
#pragma once

#include <windows.h>

namespace platform::detail {

// The window class, registered on first use.
const wchar_t* HistoryViewClassName();

// Whether `hwnd` is a box of that class.
bool IsHistoryView(HWND hwnd);

// Whether the box wraps its lines at break points now (false once a long unbroken run made it
// wrap anywhere, until its whole text is set anew).
bool HistoryViewWrapsAtWords(HWND hwnd);

} // namespace platform::detail
