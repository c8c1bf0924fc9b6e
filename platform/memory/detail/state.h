// Inside the in-memory backend only: its windows and controls as records.
#pragma once

#include "platform/detail/handle_registry.h"
#include "platform/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::memory::detail {

struct Record : platform::detail::HandleFacts
{
    std::uint64_t serial = 0;
    WindowId self = WindowId::none;
    WindowId parent = WindowId::none;
    // Children in stacking order, the topmost first.
    std::vector<WindowId> children;
    Rect rect;
    // UTF-16; a multi-line box keeps LF as its line break.
    std::u16string text;
    WindowStyle style;
    bool shown = false;
    bool minimized = false;
    bool enabled = true;
    bool pressed = false; // push buttons: pressed and not yet let go
    // Edit boxes.
    bool readOnly = false;
    bool verticalScrollBar = false;
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
    std::size_t limit = 0;
    bool wrapsLongLines = false; // a multi-line box without a horizontal scroll bar
    bool wrapsAtWords = true;
    // Top-level windows: the control that has or last had the focus.
    WindowId focus = WindowId::none;
};

Record* RecordOf(WindowId handle);
// Whether the creation asked for now is to fail.
bool TakeCreationFailure();
// Forgets every window and control, the focus and the activation, with nobody told.
void ResetWindows();

} // namespace platform::memory::detail
