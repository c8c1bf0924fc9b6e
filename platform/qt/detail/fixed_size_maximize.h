// Inside the Qt backend only: fixed-size windows that a title bar drawn by the toolkit maximises.
#pragma once

class QWidget;

namespace platform::detail {

// As a Wayland client under a compositor that leaves the title bar to the program (weston, mutter),
// the toolkit draws one whose maximise button is there and works whatever the window's flags and
// size limits say. A compositor then gives the window the whole screen, and a window that keeps
// its fixed size instead breaks the protocol and is ended by the compositor, the program with it.
// Held on a fixed-size top-level window (made native), this lets the window take the maximised
// size for as long as the compositor insists on it, asks straight away to be restored, and fixes
// its size again once it is. Does nothing on other window systems.
void KeepFromBeingMaximized(QWidget* window);

} // namespace platform::detail
