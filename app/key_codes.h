// Key codes and shift states as handlers receive them. Pure functions.
#pragma once

#include <cstdint>

namespace app {

inline constexpr std::int32_t kKeyTab = 9;
inline constexpr std::int32_t kKeyEnter = 13;
inline constexpr std::int32_t kKeyShift = 16;
inline constexpr std::int32_t kKeyControl = 17;
inline constexpr std::int32_t kKeyAlt = 18;
inline constexpr std::int32_t kKeyEscape = 27;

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
