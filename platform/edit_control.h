// The caret operations of edit boxes. Positions count characters; a position past the end means
// the end.
//
// Provides: text length, selection, scrolling the caret into view, replacing the selection
// without an undo step, text limit. Appending at the end costs the same whatever the length.
#pragma once

#include "platform/window_id.h"

#include <cstddef>
#include <string_view>

namespace platform {

std::size_t EditTextLength(WindowId edit);
void EditSetSelection(WindowId edit, std::size_t start, std::size_t end);
void EditScrollCaret(WindowId edit);
// Inserts `gbk` in place of the selection and leaves the caret after it; the undo history is
// dropped.
void EditReplaceSelection(WindowId edit, std::string_view gbk);
// 0 means the largest the platform allows (far beyond a megabyte).
void EditSetTextLimit(WindowId edit, std::size_t limit);

} // namespace platform
