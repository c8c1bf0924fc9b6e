// Inside the Win32 backend only: how the multi-line box wraps its lines, by the rule of
// platform/detail/wrap_rule.h.
//
// The system's edit control takes its wrapping from its style when it is made, and without
// wrapping it scrolls sideways, at the same cost per character at any length. A box that gives up
// wrapping at word boundaries is therefore made anew without wrapping, under the same handle, and
// made anew wrapping when its whole text is set. A box asked for with a horizontal scroll bar
// never wraps. The box keeps the length of the run that ends its text, so that appending never
// reads its text back.
#pragma once

#include "platform/window_id.h"

#include <string>

namespace platform::detail {

// Sets the box's whole text (CR LF line breaks), fitting its wrapping to it first so that the text
// is laid out once.
void SetBoxText(WindowId edit, const std::wstring& text);
// Puts `text` (CR LF line breaks) in place of the box's selection, fitting its wrapping first. May
// replace the box's native control by one that does not wrap; the handle, text, selection, place,
// stacking and focus stay.
void ReplaceBoxSelection(WindowId edit, const std::wstring& text);
// The box's text changed by other means than the two above (the user typing into it): what it
// kept of its text is no longer known.
void ForgetBoxTextEnd(WindowId edit);

} // namespace platform::detail
