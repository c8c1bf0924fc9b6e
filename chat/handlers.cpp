// The chat window's handlers. They keep no state: the history is the content of 编辑框1, the
// message being typed the content of 编辑框2.
#include "chat/handlers.h"

#include "app/input_hold.h"
#include "chat/controls.h"
#include "chat/text_helpers.h"
#include "chat/texts.h"
#include "services/date_time.h"
#include "services/delay.h"
#include "services/edit_and_focus.h"
#include "services/message_box.h"
#include "services/properties.h"
#include "services/skin.h"
#include "services/to_text.h"

namespace chat {

using app::CommonProperty;
using app::EditBoxProperty;
using app::WindowProperty;
using services::AppendText;
using services::FocusControl;
using services::ReadProperty;
using services::WriteProperty;

namespace {

// Whether a text property reads exactly `expected` now; the text read is released at once.
template <app::PropertyIndex Property>
bool TextReads(app::ControlRef control, Property property, std::string_view expected)
{
    return CompareText(ReadProperty(control, property).AsText().View(), expected) == 0;
}

// Asked without reading the content: the history can hold megabytes.
bool IsEmpty(app::ControlRef editBox)
{
    return services::ContentIsEmpty(editBox);
}

// Moves one edge of the window by `step` from where it is now and lets the window breathe. Each
// step reads the place anew, so a window moved meanwhile shakes around its new place.
void ShakeStep(CommonProperty edge, std::int32_t step)
{
    const std::int32_t position = ReadProperty(kChatWindow, edge).AsInteger();
    WriteProperty(kChatWindow, edge, position + step);
    services::WaitProcessingEvents(kShakePauseMilliseconds);
}

// After a step that may run other handlers: the user may have closed the window meanwhile, and
// then the action ends with it instead of reaching for controls that are gone.
bool WindowClosed()
{
    return !services::ControlExists(kChatWindow);
}

} // namespace

void OnWindowCreated()
{
    services::SetSkin(kSkinStyle);
    WriteProperty(kChatWindow, WindowProperty::caption, kWindowCaption);
    FocusControl(编辑框2);
}

void OnSendClicked()
{
    // What the user types after pressing Enter belongs to the next send: keys and clicks that
    // arrive while this one runs wait until it has taken its message and emptied the input box.
    const app::ScopedUserInputHold inputForLater;
    if (IsEmpty(编辑框2)) {
        services::ShowMessageBox(kEmptyInputMessage, kMessageBoxStyle);
        if (!WindowClosed())
            FocusControl(编辑框2);
        return;
    }
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    if (WindowClosed())
        return;
    const app::Text timestamp = services::ToText(services::CurrentDateTime());
    // Read the input again: the multiLine write above may have run other handlers, a send among
    // them, which took the message already.
    const app::Text message = ReadProperty(编辑框2, EditBoxProperty::content).AsText();
    if (CompareText(message.View(), kEmptyText) == 0) {
        FocusControl(编辑框2);
        return;
    }
    const app::Text entry
        = ConcatTexts({ kSenderPrefix, timestamp.View(), kHeaderEnd, message.View(), kLineEnd });
    AppendText(编辑框1, { entry.View() });
    WriteProperty(kChatWindow, WindowProperty::caption, kSentCaption);
    if (TextReads(kChatWindow, WindowProperty::caption, kSentCaption))
        WriteProperty(编辑框2, EditBoxProperty::content, kEmptyText);
    FocusControl(编辑框2);
}

void OnInputKeyPressed(std::int32_t keyCode, std::int32_t /* shiftState: Enter sends with any */)
{
    if (keyCode == kSendKeyCode)
        OnSendClicked();
}

void OnShakeClicked()
{
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    if (WindowClosed())
        return;
    for (std::int32_t cycle = 1; cycle <= kShakeCycles; ++cycle) {
        for (const auto& [edge, step] : { std::pair { CommonProperty::left, kShakeStep },
                 std::pair { CommonProperty::top, kShakeStep },
                 std::pair { CommonProperty::left, -kShakeStep },
                 std::pair { CommonProperty::top, -kShakeStep } }) {
            ShakeStep(edge, step);
            if (WindowClosed())
                return;
        }
    }
    AppendText(编辑框1, { kShakeNote });
    FocusControl(编辑框2);
}

void OnClearClicked()
{
    // A warning only: the clearing below happens anyway.
    if (IsEmpty(编辑框1))
        services::ShowMessageBox(kNoHistoryMessage, kMessageBoxStyle);
    if (WindowClosed())
        return;
    WriteProperty(编辑框1, EditBoxProperty::multiLine, true);
    if (WindowClosed())
        return;
    WriteProperty(编辑框1, EditBoxProperty::content, kEmptyText);
    FocusControl(编辑框2);
    WriteProperty(kChatWindow, WindowProperty::caption, kClearedCaption);
}

} // namespace chat
