// Building a window from its definition, and replacing one of its edit boxes by one of the other
// style.
#pragma once

#include "app/definition.h"
#include "app/loaded_windows.h"
#include "platform/window.h"

#include <cstdint>

namespace app {

// Builds the loaded window `windowNumber` hidden, with all its controls, raises its `created`
// event and shows it; a window that exists already is restored or activated instead. A number
// that names no loaded window, or a window or control that cannot be created, ends the program
// with the fatal report. May run other handlers before it returns (`created` among them).
void LoadWindow(std::uint32_t windowNumber);

// The title-bar style a window's settings ask for: a title bar when it has a border and either a
// caption or a control box, the system menu with the control box, and the two boxes as set.
platform::WindowStyle TitleBarStyle(const ControlEntry& self);

// Replaces the native edit box of `control` by a new one built from its settings (its `multiLine`
// already changed): same place, size, text, visibility, enabled state, stacking position and
// focus. Handles pending events before, and again with events held before it returns. Text typed
// into the box since its content was last read is carried over. When the new box cannot be
// created, the old one stays. May run other handlers before it returns.
void ReplaceEditBox(ControlRef control);

} // namespace app
