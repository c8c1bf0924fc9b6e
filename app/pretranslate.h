// What the window does with input before its controls see it: its own keys (Tab, Shift+Tab, Esc,
// Enter) and the key, character, mouse and wheel events.
#pragma once

#include "platform/frame_hooks.h"

namespace app {

// Answers whether the message is consumed (or a typed character replaced). May run handlers.
platform::PreTranslationResult PreTranslate(const platform::Message& message);

} // namespace app
