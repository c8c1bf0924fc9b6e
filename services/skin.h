// The control skin as handlers switch it.
#pragma once

#include <cstdint>

namespace services {

// Style 1 blue, 2 olive green, 3 silver: skins the push buttons, group boxes and edit boxes of
// every window of the program, present and future (message boxes too), never labels or window
// frames, and returns 1. Any other style takes the skin off and returns 0. Only the look changes.
std::int32_t SetSkin(std::int32_t style);

} // namespace services
