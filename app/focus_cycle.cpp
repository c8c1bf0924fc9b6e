// The tab order of a built window: edit boxes and buttons that are visible, enabled and tab stops.
#include "app/focus_cycle.h"

#include "platform/focus.h"
#include "platform/window.h"

namespace app {

namespace {

// Checked afresh at each call, so a control hidden or disabled since the window was built drops
// out of the cycle.
bool CanTakeFocus(const ControlEntry& entry)
{
    const bool focusableKind
        = entry.kind == ControlKind::EditBox || entry.kind == ControlKind::Button;
    return focusableKind && entry.definition && entry.definition->tabStop && Exists(entry)
        && platform::IsWindowVisible(entry.native) && platform::IsWindowEnabled(entry.native);
}

std::vector<std::size_t> CurrentTabCycle(const LoadedWindow& window)
{
    std::vector<TabCandidate> candidates;
    // Index 0 is skipped. Each candidate keeps its control index and tabOrderKey, and TabCycle
    // decides the order.
    for (std::size_t index = 1; index < window.controls.size(); ++index) {
        const ControlEntry& entry = window.controls[index];
        if (CanTakeFocus(entry))
            candidates.push_back(TabCandidate { index, entry.definition->tabOrderKey });
    }
    return TabCycle(candidates);
}

std::optional<std::size_t> IndexOfNative(const LoadedWindow& window, platform::WindowId native)
{
    for (std::size_t index = 0; index < window.controls.size(); ++index) {
        // A none handle never matches, so when nothing has the focus this gives nullopt and
        // NextInTabCycle decides the start.
        if (native != platform::WindowId::none && window.controls[index].native == native)
            return index;
    }
    return std::nullopt;
}

} // namespace

void MoveFocusInTabOrder(LoadedWindow& window, TabDirection direction)
{
    const std::vector<std::size_t> cycle = CurrentTabCycle(window);
    const auto next = NextInTabCycle(cycle, IndexOfNative(window, platform::GetFocus()), direction);
    // When there is no next control, for example with an empty cycle, the focus stays where it is.
    if (next)
        platform::SetFocus(window.controls[*next].native);
}

platform::WindowId FirstFocusableControl(LoadedWindow& window)
{
    const std::vector<std::size_t> cycle = CurrentTabCycle(window);
    return cycle.empty() ? platform::WindowId::none : window.controls[cycle.front()].native;
}

} // namespace app
