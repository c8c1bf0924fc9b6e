// What the tests look at and turn beyond the interface: each backend implements these next to
// the function they belong with. Nothing outside the tests calls them.
#pragma once

#include "platform/window_id.h"

#include <cstdint>

namespace platform {

// Whether the window is minimised.
bool IsMinimized(WindowId window);

// The skin scheme switched on last, 0 when the skin is off.
std::int32_t CurrentSkin();

// Adds `offset` to every later TickCount(), so that a test can put the wrap where it wants it.
void ShiftTickCount(std::uint32_t offset);

} // namespace platform
