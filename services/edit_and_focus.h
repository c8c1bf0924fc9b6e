// Giving a control the focus, and appending text at the end of an edit box.
#pragma once

#include "app/definition.h"

#include <initializer_list>
#include <string_view>

namespace services {

// True while the control's window is loaded and its native window exists, so a handler that has
// waited can tell whether the user closed the window meanwhile.
bool ControlExists(app::ControlRef control);

// Gives the control the keyboard focus; in a window that is not active, the control takes the
// focus when the window is activated again (not the one it had when it was left). A control that is
// not loaded, does not exist or has lost its native window ends the program with the fatal report.
void FocusControl(app::ControlRef control);

// Appends each text in order at the very end of the edit box, wherever the caret was: the caret
// goes to the end, is scrolled into view, and the text is inserted there without an undo step,
// leaving the caret after it. Costs the same however long the box's text is. Fails as
// FocusControl does.
void AppendText(app::ControlRef editBox, std::initializer_list<std::string_view> texts);

} // namespace services
