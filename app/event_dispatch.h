// Raising events: from a window and unit to the handler its definition binds, synchronously.
#pragma once

#include "app/definition.h"
#include "platform/frame_hooks.h"

#include <cstdint>
#include <initializer_list>

namespace app {

struct EventRecord
{
    std::uint32_t window = 0;
    std::uint32_t unit = 0; // 0: the window itself
    EventNumber event = EventNumber::created;
    EventArguments arguments;
    bool resultPresent = false;
    std::int32_t result = 0;
};

EventRecord MakeEventRecord(std::uint32_t window, std::uint32_t unit, EventNumber event,
    std::initializer_list<std::int32_t> arguments = {});

// Calls the handler bound to the event and fills in its result. Returns false, calling nothing,
// while the event hold count is up or when no handler is bound. A window that is not loaded, a
// unit missing from its control list and a unit of a kind without events end the program with the
// fatal report. May run other handlers before it returns (the handler itself may pump events).
bool RaiseEvent(EventRecord& record);

// A control's notification to its container, handed back to the control that sent it: buttons
// raise `clicked`, edit boxes their content-changed event unless a write is setting their text.
void HandleNotification(platform::WindowId container, std::int32_t commandNumber,
    platform::Notification notification, platform::WindowId sender);

} // namespace app
