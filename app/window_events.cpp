// The window's own events: closing, destruction, activation and focus.
#include "app/window_events.h"

#include "app/event_dispatch.h"
#include "app/event_loop.h"
#include "app/focus_cycle.h"
#include "app/loaded_windows.h"
#include "platform/focus.h"
#include "platform/window.h"

namespace app {

// The close box, the system menu, Alt+F4 or Esc: the close queries may keep the window open.
void HandleCloseRequest(platform::WindowId native)
{
    for (const EventNumber query : { EventNumber::closeQueryFirst, EventNumber::closeQuery }) {
        LoadedWindow* window = FindWindowOfNative(native);
        if (!window || window->Self().native != native || !Exists(window->Self()))
            return;
        EventRecord record = MakeEventRecord(window->windowNumber, 0, query);
        RaiseEvent(record);
        if (record.resultPresent && record.result == 0)
            return;
    }
    if (platform::IsWindow(native))
        platform::DestroyWindow(native);
}

// Raised while the window and its controls still exist, so a handler can still read them.
void HandleDestroying(platform::WindowId native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window || window->Self().native != native)
        return;
    EventRecord record = MakeEventRecord(window->windowNumber, 0, EventNumber::destroyed);
    RaiseEvent(record);
}

void HandleDestroyed(platform::WindowId native)
{
    // The window stays loaded, with its control list as it was before it was built.
    LoadedWindow* window = FindWindowOfNative(native);
    if (window && window->Self().native == native) {
        window->controls = window->controlsAtCreation;
        window->rememberedFocus = platform::WindowId::none;
    }
    QuitWhenNoWindowLeft();
}

void HandleDeactivated(platform::WindowId native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window)
        return;
    const platform::WindowId focus = platform::GetWindowFocus(native);
    const ControlEntry* focused = FindEntryOfNative(*window, focus);
    window->rememberedFocus
        = focused && focused != &window->Self() ? focus : platform::WindowId::none;
    EventRecord record = MakeEventRecord(window->windowNumber, 0, EventNumber::deactivated);
    RaiseEvent(record);
}

void FocusInWindow(std::uint32_t windowNumber, platform::WindowId control)
{
    // The activation would otherwise undo this call by giving back the remembered control.
    LoadedWindow* window = FindLoadedWindow(windowNumber);
    if (window && control != window->Self().native
        && !FindEntryOfNative(*window, platform::GetFocus()))
        window->rememberedFocus = control;
    platform::SetFocus(control);
}

void HandleActivated(platform::WindowId native)
{
    LoadedWindow* window = FindWindowOfNative(native);
    if (!window)
        return;
    EventRecord activated = MakeEventRecord(window->windowNumber, 0, EventNumber::activated);
    RaiseEvent(activated);
    window = FindWindowOfNative(native);
    if (!window)
        return;
    EventRecord gotFocus = MakeEventRecord(window->windowNumber, 0, EventNumber::gotFocus);
    RaiseEvent(gotFocus);
    window = FindWindowOfNative(native);
    if (!window)
        return;
    // The focus goes back where it was when the window was left; a window that never had a
    // focused control gives it to the first of its tab order.
    const platform::WindowId remembered = window->rememberedFocus;
    window->rememberedFocus = platform::WindowId::none;
    const ControlEntry* rememberedEntry = FindEntryOfNative(*window, remembered);
    if (rememberedEntry && Exists(*rememberedEntry)) {
        platform::SetFocus(remembered);
        return;
    }
    if (platform::GetWindowFocus(native) == platform::WindowId::none) {
        const platform::WindowId first = FirstFocusableControl(*window);
        if (first != platform::WindowId::none)
            platform::SetFocus(first);
    }
}

namespace {

void RaiseFocusEvent(platform::WindowId handle, EventNumber event)
{
    LoadedWindow* window = FindWindowOfNative(handle);
    if (!window)
        return;
    const ControlEntry* unit = FindEntryOfNative(*window, handle);
    // The window's own got-focus event is raised on activation.
    if (!unit || unit == &window->Self())
        return;
    if (unit->kind != ControlKind::EditBox && unit->kind != ControlKind::Button)
        return;
    EventRecord record = MakeEventRecord(window->windowNumber, unit->controlNumber, event);
    RaiseEvent(record);
}

} // namespace

void HandleFocusGained(platform::WindowId handle)
{
    RaiseFocusEvent(handle, EventNumber::gotFocus);
}

void HandleFocusLost(platform::WindowId handle)
{
    RaiseFocusEvent(handle, EventNumber::lostFocus);
}

} // namespace app
