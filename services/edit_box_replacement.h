// Private to the property services: turning an edit box into one of the other style in place.
#pragma once

#include "app/definition.h"

namespace services {

// Replaces the native edit box of `control` by a new one built from its settings (its
// `multiLine` already changed): same place, size, text, visibility, enabled state, stacking
// position and focus. Handles pending events before, and again with events held before it
// returns. Text typed into the box since its content was last read is carried over. When the new
// box cannot be created, the old one stays. May run other handlers before it returns.
void ReplaceEditBox(app::ControlRef control);

} // namespace services
