// Inside the Win32 backend only: how the system's input messages become the frame's messages.
#pragma once

#include <windows.h>

namespace platform::detail {

// Offers a key, character, mouse or wheel message addressed to one of our windows to the frame's
// pre-translation before the control sees it, and does what the system's edit control leaves
// undone (Ctrl+A selects all). Returns true when the message must not be translated and
// dispatched: the frame consumed it, it was handled here, or a replacement was dispatched in
// its place. May change `message` (a replaced character). May run handlers.
bool PreTranslateMessage(MSG& message);

// Makes the pre-translation see the input of the system's dialog loops (message boxes) as well;
// the keys of an open menu stay the menu's. Call once.
void PreTranslateInModalLoops();

} // namespace platform::detail
