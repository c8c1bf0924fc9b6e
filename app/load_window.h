// Building a window from its definition.
#pragma once

#include "app/loaded_windows.h"
#include "platform/controls.h"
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

// How an edit box entry becomes a native control, from its stored settings; used by building and
// by the replacement that follows a change of `multiLine`.
platform::ControlCreation EditBoxCreation(
    const ControlEntry& entry, platform::NativeHandle parent, std::int32_t commandNumber);
// Applies what the platform leaves to the caller after creating an edit box: text limit,
// selection and the caret scrolled into view.
void FinishEditBox(const ControlEntry& entry, platform::NativeHandle edit);

} // namespace app
