// The window's own events: the close request and its queries, destruction, activation and the
// focus it remembers while inactive, and focus changes of its controls. The platform calls these
// through the hooks the frame registers.
#pragma once

#include "platform/window_id.h"

#include <cstdint>

namespace app {

// The close box, the system menu, Alt+F4 or Esc: raises the close queries, first 12 and then 1,
// and destroys the window unless a handler answered 0 to either. May run handlers.
void HandleCloseRequest(platform::WindowId window);
// Raises the destroyed event while the window and its controls still exist.
void HandleDestroying(platform::WindowId window);
// Puts the window's control list back as it was before it was built (the window stays loaded)
// and posts the quit request when no window of the program is left.
void HandleDestroyed(platform::WindowId window);

// Gives `control`, a control of the loaded window `window`, the keyboard focus. A window that does
// not hold the focus (still hidden, or under a message box) gives it to this control when it is
// activated, in place of the one it had when it was left.
void FocusInWindow(std::uint32_t window, platform::WindowId control);

// Raises activated and got-focus, then gives the focus back to the control that had it when the
// window was left, or to the first control of the tab order.
void HandleActivated(platform::WindowId window);
// Remembers the focused control and raises deactivated.
void HandleDeactivated(platform::WindowId window);
// Got-focus and lost-focus of edit boxes and buttons.
void HandleFocusGained(platform::WindowId handle);
void HandleFocusLost(platform::WindowId handle);

} // namespace app
