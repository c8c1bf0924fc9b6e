// The control skin: a flat look in one of three color schemes for push buttons, group boxes and
// edit boxes of every window, present and future. While it is on, all colours of every window are
// the skin's (a light face, black texts, white edit boxes), whatever colour scheme the desktop has;
// while it is off, they are all the desktop's.
//
// Provides: switching the skin on with a scheme, and off. Leaves out: a backend that cannot draw
// the skin on some windows (message boxes the system draws, say) leaves those in the system's own
// look; SetSkin answers the same either way.
#pragma once

#include <cstdint>

namespace platform {

// 1 blue, 2 olive green, 3 silver: takes off any skin and puts this one on, returns 1. Any other
// value takes the skin off and returns 0.
std::int32_t SetSkin(std::int32_t style);

} // namespace platform
