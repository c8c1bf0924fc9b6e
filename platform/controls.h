// Child controls: edit boxes, push buttons, group boxes and the self-drawn label.
//
// Provides: single-line edit (line centred vertically; clicks in the margin above or below the
// line do not move the caret), multi-line edit (optional scroll bars, word wrap without a
// horizontal scroll bar), push button (click by mouse or Space, reported to the container with
// its command number), group box without title (children placed relative to its top-left
// corner), label (on its container's button face, transparent text in the palette's button text
// colour, one line, left, vertically centred, not clipped). All use the fixed-size default dialog
// font, whatever font size the desktop asks for. Leaves out: check boxes, radio buttons,
// pictures, gradients, data binding.
#pragma once

#include "platform/window_id.h"

#include <cstdint>
#include <string_view>

namespace platform {

enum class ControlType {
    singleLineEdit,
    multiLineEdit,
    pushButton,
    groupBox,
    label,
};

struct ControlCreation
{
    ControlType type = ControlType::pushButton;
    WindowId parent = WindowId::none;
    Rect rect; // in the parent's client coordinates
    std::int32_t commandNumber = 0;
    std::string_view text; // GBK
    // What screen readers call the control (GBK); empty leaves it to the control's own text.
    std::string_view accessibleName;
    bool disabled = false;
    // Edit boxes only.
    bool verticalScrollBar = false;
    bool horizontalScrollBar = false; // a multi-line box without it wraps its lines
    bool hideSelection = true;
    bool readOnly = false;
    bool sunkenEdge = true;
};

// Creates the control hidden; returns none when it cannot be created.
WindowId CreateControl(const ControlCreation& creation);
ControlType GetControlType(WindowId control);
std::int32_t GetCommandNumber(WindowId control);
// Moves a control into another container, keeping its coordinates (now relative to the new one).
void SetParent(WindowId control, WindowId newParent);

} // namespace platform
