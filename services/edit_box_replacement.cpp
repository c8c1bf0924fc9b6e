// Replacing an edit box in place.
#include "services/edit_box_replacement.h"

#include "app/event_hold.h"
#include "app/event_loop.h"
#include "app/load_window.h"
#include "app/loaded_windows.h"
#include "platform/controls.h"
#include "platform/focus.h"
#include "platform/window.h"

namespace services {

namespace {

// The native control of the nearest earlier entry with the same container, which the new control
// goes directly below; none puts it on top.
platform::NativeHandle ControlAbove(const app::LoadedWindow& window, const app::ControlEntry& entry)
{
    platform::NativeHandle above = platform::NativeHandle::none;
    for (const app::ControlEntry& earlier : window.controls) {
        if (&earlier == &entry)
            break;
        if (&earlier != &window.Self() && earlier.container == entry.container)
            above = earlier.native;
    }
    return above;
}

void ReplaceNativeControl(app::LoadedWindow& window, app::ControlEntry& entry)
{
    const platform::NativeHandle old = entry.native;
    const platform::NativeHandle focusBefore = platform::GetFocus();
    const bool hadFocus = focusBefore == old;

    // What the user typed since the last read of the content is part of the box and must not be
    // lost with the old control.
    entry.Setting(app::IndexOf(app::EditBoxProperty::content)).text
        = app::Text::Copy(platform::GetWindowText(old));

    const platform::NativeHandle parent = platform::GetParent(old);
    const platform::Rect screen = platform::GetWindowRect(old);
    const platform::Point topLeft = platform::ScreenToClient(parent, { screen.left, screen.top });
    platform::ControlCreation creation
        = app::EditBoxCreation(entry, parent, platform::GetCommandNumber(old));
    creation.rect = platform::Rect { topLeft.x, topLeft.y, topLeft.x + screen.Width(),
        topLeft.y + screen.Height() };
    creation.disabled = !platform::IsWindowEnabled(old);
    const platform::NativeHandle replacement = platform::CreateControl(creation);
    if (replacement == platform::NativeHandle::none)
        return;
    app::FinishEditBox(entry, replacement);

    entry.native = replacement;
    platform::PlaceAfter(replacement, ControlAbove(window, entry));
    if (platform::HasVisibleStyle(old))
        platform::ShowWindow(replacement, platform::ShowMode::withoutActivating);
    platform::DestroyWindow(old);

    if (hadFocus)
        platform::SetFocus(replacement);
    else if (platform::IsWindow(focusBefore) && platform::GetFocus() != focusBefore)
        platform::SetFocus(focusBefore);
}

} // namespace

void ReplaceEditBox(app::ControlRef control)
{
    app::ProcessPendingEvents();
    app::ScopedEventHold hold;
    // Handlers that ran just now may have closed the window.
    app::LoadedWindow* window = app::FindLoadedWindow(control.window);
    app::ControlEntry* entry = window ? app::FindControl(*window, control.control) : nullptr;
    if (entry && entry != &window->Self() && app::Exists(*entry))
        ReplaceNativeControl(*window, *entry);
    app::ProcessPendingEvents();
}

} // namespace services
