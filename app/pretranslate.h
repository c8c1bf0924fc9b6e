// What the window does with input before its controls see it: its own keys (Tab, Shift+Tab, Esc,
// Enter), the key, character, mouse and wheel events, and the focus it remembers while inactive.
#pragma once

#include "app/loaded_windows.h"
#include "app/tab_order.h"
#include "platform/message_queue.h"

namespace app {

// Answers whether the message is consumed (or a typed character replaced). May run handlers.
platform::PreTranslationResult PreTranslate(const platform::Message& message);

// Gives the focus to the next (or previous) control of the window's tab order.
void MoveFocusInTabOrder(LoadedWindow& window, TabDirection direction);
// The first control of the tab order that can take the focus now, or none.
platform::NativeHandle FirstFocusableControl(LoadedWindow& window);

void HandleActivated(platform::NativeHandle window);
void HandleDeactivated(platform::NativeHandle window);
void HandleFocusGained(platform::NativeHandle handle);
void HandleFocusLost(platform::NativeHandle handle);

} // namespace app
