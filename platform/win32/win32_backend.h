// The Win32 backend of the platform interface (platform/*.h): the program's window and controls
// are the system's own, made and driven through the W-functions of the Windows API, with texts
// converted by the program's own GB18030 conversion (platform/gb18030_table.h) and never through
// the system's code page.
//
// Provides:
//  [x] The top-level window with a fixed dialog frame, title bar, system menu, close and minimize
//      boxes; its outer size (frame included) exactly the one asked for; its class icon from the
//      program's resources.
//  [x] The EDIT control single-line, and multi-line with a horizontal scroll bar; the multi-line
//      box that wraps its lines is the program's own (detail/history_view.h: the same messages
//      and styles, laid out by paragraph, appending at the same cost at any length, selection,
//      clipboard, context menu, wheel, vertical scroll bar); the BUTTON control as push button and
//      group box, the STATIC control as the label; the system's message font; WM_COMMAND
//      notifications to the window or to the group box that holds the control (group boxes pass
//      them on).
//  [x] The message loop with pre-translation of every key, character, mouse and wheel message
//      through the frame's hooks before TranslateMessage and DispatchMessageW, in the system's
//      dialog loops too (a WH_MSGFILTER hook; an open menu keeps its keys); the user-input hold through PeekMessage's queue
//      filters; waits that sleep in MsgWaitForMultipleObjectsEx; the quit request kept here,
//      never as WM_QUIT, so that no modal loop ends on it.
//  [x] The virtual-key codes as the system gives them; modifiers from the key state.
//  [x] Focus within the active window; the control a window last had focused. Which control gets
//      the focus on activation is left to the frame's activated hook (the system's own choice of
//      the window itself is skipped); only when the hook focused nothing does the window take it.
//  [x] MessageBoxW with the style flags as they are; the buttons in the system's language;
//      Ctrl+C copies the box's text (the system's own); the focus returns to the window that was
//      active before the box.
//  [x] Logical pixels at the interface, scaled to the screen's dots per inch (per-monitor aware
//      with the program's manifest; WM_DPICHANGED rescales the controls and their font).
//  [x] Accessible names (MSAA) for edit boxes that have one; labels read their text; the own
//      multi-line box is a text box (role, value, read-only state). The
//      accessibility library and COM are loaded when the first request comes, not at start.
//  [x] Text added to a multi-line box without the focus and every new window title are told to
//      screen readers as UI Automation notifications where the system has them (loaded once a
//      screen reader runs); where the system itself reports no value change, name change or
//      dialog start (Wine), the program raises those WinEvents.
//  [x] The program's folder from GetModuleFileNameW (UTF-8 at the interface); the exit code
//      through ExitProcess. The clock is the portable one (platform/clock.cpp).
//  [x] What the system's EDIT control leaves undone on older systems and under Wine: Ctrl+A
//      selects all, and a paste into a single-line box keeps every line of the text.
//  [x] The single-line box's one line in its vertical middle, the space above and below it in
//      the box's background and part of its border (a click there leaves the caret), on any
//      font and screen (detail/centred_line.h).
//
// Leaves out:
//  [ ] The control skin: SetSkin answers as the interface says, and the controls keep the
//      system's visual style (common controls 6 through the manifest).
//  [ ] Termination signals, the loss of the display and destruction by another program: the
//      system has none of them for a windowed program.
#pragma once

#include "platform/native_handle.h"

#include <cstdint>

struct HWND__;

namespace platform::win32 {

// The resource number of the program's icon: the window class shows it when the program's
// resources hold it, the system's default icon otherwise (the backend's tests have none).
inline constexpr std::uint16_t kProgramIconResource = 1;

// For tests that drive the controls with the system's messages: the native window behind a valid
// handle, or nullptr.
HWND__* HwndOf(NativeHandle handle);
// For tests: the handle of exactly this native window, or none.
NativeHandle HandleOf(HWND__* hwnd);
// For tests: whether a multi-line box that wraps its lines wraps them at break points now
// (false once a long unbroken run made it wrap anywhere; platform/detail/wrap_rule.h).
bool WrapsAtWords(NativeHandle multiLineBox);

} // namespace platform::win32
