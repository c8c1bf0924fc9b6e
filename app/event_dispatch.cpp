// Event dispatch and the notifications that controls send to their container.
#include "app/event_dispatch.h"

#include "app/event_hold.h"
#include "app/fatal_error.h"
#include "app/frame_texts.h"
#include "app/loaded_windows.h"

namespace app {

namespace {

// Command numbers from here up belong to menu items; from the second up to nobody.
constexpr std::int32_t kFirstMenuCommand = 20000;
// Command numbers at or above this are dropped from any container; those from kFirstMenuCommand up
// are dropped only when the window itself is the container.
constexpr std::int32_t kFirstIgnoredCommand = 57600;

// Returns the first binding that matches the event and has a handler, so later duplicates are
// never called. A unit without a definition has no handlers. Created, clicked and contentChanged
// all share number 0, so a binding for 0 answers whichever of them the unit's kind raises.
Handler FindHandler(const ControlEntry& unit, EventNumber event)
{
    if (!unit.definition)
        return nullptr;
    for (const Binding& binding : unit.definition->bindings) {
        if (binding.event == event && binding.handler)
            return binding.handler;
    }
    return nullptr;
}

} // namespace

// Arguments past kMaxEventArguments are silently dropped: with seven arguments, values holds the
// first five and count is 5.
EventRecord MakeEventRecord(std::uint32_t window, std::uint32_t unit, EventNumber event,
    std::initializer_list<std::int32_t> arguments)
{
    EventRecord record;
    record.window = window;
    record.unit = unit;
    record.event = event;
    for (const std::int32_t argument : arguments) {
        if (record.arguments.count == kMaxEventArguments)
            break;
        record.arguments.values[static_cast<std::size_t>(record.arguments.count++)] = argument;
    }
    return record;
}

bool RaiseEvent(EventRecord& record)
{
    // The hold is checked before any lookup, so a held event for an unloaded window returns false
    // instead of reaching the fatal report.
    if (EventHoldCount() > 0)
        return false;
    LoadedWindow* window = FindLoadedWindow(record.window);
    if (!window)
        ReportFatalError(kEventWindowNotFoundMessage);
    // Unit number 0 means the window's own entry rather than a control lookup.
    const ControlEntry* unit
        = record.unit == 0 ? &window->Self() : FindControl(*window, record.unit);
    if (!unit)
        ReportFatalError(kEventUnitNotFoundMessage);
    // Every kind of unit has events; a kind the frame does not know has none.
    if (!IsKnownKind(unit->kind))
        ReportFatalError(kEventUnitInvalidMessage);
    const Handler handler = FindHandler(*unit, record.event);
    if (!handler)
        return false;
    const HandlerResult result = handler(record.arguments);
    // resultPresent tells a handler that returned nothing apart from one that returned 0.
    if (result) {
        record.resultPresent = true;
        record.result = *result;
    }
    return true;
}

void HandleNotification(platform::WindowId container, std::int32_t commandNumber,
    platform::Notification notification, platform::WindowId sender)
{
    // Notifications from a native window that belongs to no loaded window are ignored.
    LoadedWindow* window = FindWindowOfNative(container);
    if (!window)
        return;
    const ControlEntry* containerEntry = FindEntryOfNative(*window, container);
    // A null containerEntry makes both flags false, so such a notification is dropped by the
    // container check below.
    const bool fromWindow = containerEntry == &window->Self();
    const bool fromGroupBox = containerEntry && containerEntry->kind == ControlKind::GroupBox;
    // With command 20000, a group box's notification still passes, but the window's does not.
    if (commandNumber >= kFirstIgnoredCommand)
        return;
    if (fromWindow && commandNumber >= kFirstMenuCommand)
        return;
    if (!fromWindow && !fromGroupBox)
        return;
    const ControlEntry* control = FindEntryOfNative(*window, sender);
    if (!control)
        return;
    const bool click
        = notification == platform::Notification::clicked && control->kind == ControlKind::Button;
    // beingSet keeps the frame's own writes to an edit box from raising its content-changed event.
    const bool change = notification == platform::Notification::changed
        && control->kind == ControlKind::EditBox && !control->beingSet;
    if (!click && !change)
        return;
    // The event carries no arguments, and its result and return value are not used.
    EventRecord record = MakeEventRecord(window->windowNumber, control->controlNumber,
        click ? EventNumber::clicked : EventNumber::contentChanged);
    RaiseEvent(record);
}

} // namespace app
