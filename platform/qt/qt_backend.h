// The Qt backend of the platform layer: Qt 6 Widgets, on X11 through the xcb platform (in a
// Wayland session on the compositor's Xwayland), on Wayland where no X11 display is reachable and,
// for tests, on the toolkit's offscreen platform. Every platform/*.h is implemented here; this header
// lists what the backend gives and leaves out, and declares the seams its tests use.
//
// Implemented:
//  [x] A top-level window with a fixed dialog frame whose outer size is exact under any X11
//      window manager (the client area is fitted once the manager's frame is known, and again when
//      the manager goes or another takes over) and without one; the place last asked for is the
//      place, so relative moves never build on a stale report. Where the frame leaves the client
//      area too small for the controls (a taller title bar), the window grows about its centre.
//  [x] Edit boxes: single-line (its line vertically centred, the margins not clickable) and
//      multi-line (word wrap, scroll bars, appending at the end without undo at any length,
//      wrapping anywhere once a paragraph has a long run without a break point); push buttons,
//      title-less group boxes, the self-drawn label; all in the fixed-size dialog font.
//  [x] Pre-translation of every key, character, mouse and wheel event before the widget sees it,
//      in nested and modal loops alike (the application object's notify()).
//  [x] The queue: a pass over what is pending with a time budget, a sleeping wait with a timeout,
//      user input kept queued while it is held, the quit request kept outside the toolkit's loops.
//  [x] Destroyed widgets are hidden and unregistered at once and freed when no event is being
//      delivered.
//  [x] Message boxes over the toolkit's own: button sets, icons, default button, application-wide
//      modality; Ctrl+C copies title and text.
//  [x] The skin: an application palette and a style over the desktop's, so it reaches every
//      widget, message boxes and a replaced edit box included; off, the desktop's style is back.
//  [x] Accessibility: the top-level window is a frame named by its title and the label a static
//      text reading its caption; the edit boxes carry the names the frame gives them. Text the
//      program adds to a box without the focus, and every new window title, is announced through
//      a notification, which a screen reader speaks without the focus moving; a box's whole text
//      replaced reports the removed text as it was. The session bus's accessibility status is
//      followed while the program runs, so that a screen reader started later is served too.
//  [x] The toolkit's own texts (message-box buttons, context menus) in Chinese; the program's icon
//      from the desktop's icon theme (looked for in the theme's directories for applications only),
//      built into the program for when it is not installed.
//  [x] On Wayland without X11 (no place of its own): the place asked for is the place reported,
//      and the window's contents move by the moves asked for, so that a shake is seen. Where no
//      window system can be reached, one line and exit code 1 instead of the toolkit's abort.
//  [x] One line on stderr, naming a package, when no installed font covers Chinese.
//  [x] SIGTERM, SIGINT and SIGHUP close every window as its close box would; the loss of the X
//      display ends the program with one line and exit code 1; a top-level window destroyed by
//      another client is destroyed as if the program had done it.
// Left out:
//  [ ] True system modality: a box that asks for it is application-modal and stays on top.
//  [ ] A message-box owner is only the box's parent; owners are not disabled one by one.
//  [ ] Activating a window on Wayland where the compositor offers no activation protocol
//      (weston 10): the compositor decides which window gets the keyboard.
#pragma once

#include "platform/window_id.h"

class QWidget;

namespace platform::qt {

// For tests that drive the widgets with the toolkit's input simulation: the widget behind a valid
// handle, or nullptr.
QWidget* WidgetOf(WindowId handle);
// For tests: the handle of exactly this widget, or none.
WindowId HandleOf(const QWidget* widget);

} // namespace platform::qt
