// Key codes and shift states as handlers receive them. Pure functions.
#pragma once

#include "platform/virtual_keys.h"

#include <cstdint>

namespace app {

// Key codes are the conventional virtual-key codes, named in one place for the whole program.
namespace vk = platform::vk;

// Shift-state bits of key and mouse events.
inline constexpr std::int32_t kShiftStateCtrl = 1;
inline constexpr std::int32_t kShiftStateShift = 2;
inline constexpr std::int32_t kShiftStateAlt = 4;

// Flags the window adds to a key code when it looks for its own keys.
inline constexpr std::int32_t kKeyFlagCtrl = 0x2000;
inline constexpr std::int32_t kKeyFlagShift = 0x4000;
inline constexpr std::int32_t kKeyFlagAlt = 0x8000;

// The keypad gives the main keyboard's codes: digits 48-57, minus 189, point 190, slash 191.
// Every other code stays.
std::int32_t NormalizeKeyCode(std::int32_t virtualKey);

// Shift state from the modifier bits of the input (Ctrl 1, Shift 2, Alt 4); a key that is itself
// Ctrl, Shift or Alt does not count itself.
std::int32_t ShiftState(std::uint32_t modifiers, std::int32_t virtualKey);

// The key code with the window's modifier flags added.
std::int32_t KeyWithFlags(std::int32_t virtualKey, std::int32_t shiftState);

} // namespace app
