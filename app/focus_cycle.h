// Moving the focus along a window's tab order, over the controls that can take it now.
#pragma once

#include "app/loaded_windows.h"
#include "app/tab_order.h"
#include "platform/window_id.h"

namespace app {

// Gives the focus to the next (or previous) control of the window's tab order.
void MoveFocusInTabOrder(LoadedWindow& window, TabDirection direction);
// The first control of the tab order that can take the focus now, or none.
platform::WindowId FirstFocusableControl(LoadedWindow& window);

} // namespace app
