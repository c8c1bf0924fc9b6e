// Key-code and shift-state normalisation.
#include "app/key_codes.h"

namespace app {

std::int32_t NormalizeKeyCode(std::int32_t virtualKey)
{
    // Keypad digits map by offset from keypad 0: keypad 7 becomes kDigit0 + 7, so the range covers
    // exactly ten codes.
    if (virtualKey >= vk::kKeypad0 && virtualKey <= vk::kKeypad0 + 9)
        return vk::kDigit0 + (virtualKey - vk::kKeypad0);
    switch (virtualKey) {
    case vk::kKeypadSubtract:
        return vk::kMinus;
    case vk::kKeypadDecimal:
        return vk::kPeriod;
    case vk::kKeypadDivide:
        return vk::kSlash;
    default:
        return virtualKey;
    }
}

std::int32_t ShiftState(std::uint32_t modifiers, std::int32_t virtualKey)
{
    // Only the Ctrl, Shift and Alt bits are kept, and any other modifier bit is dropped.
    std::int32_t state = static_cast<std::int32_t>(modifiers)
        & (kShiftStateCtrl | kShiftStateShift | kShiftStateAlt);
    // A modifier key does not count itself: Ctrl pressed with state 1 gives 0.
    if (virtualKey == vk::kControl)
        state &= ~kShiftStateCtrl;
    else if (virtualKey == vk::kShift)
        state &= ~kShiftStateShift;
    else if (virtualKey == vk::kAlt)
        state &= ~kShiftStateAlt;
    return state;
}

std::int32_t KeyWithFlags(std::int32_t virtualKey, std::int32_t shiftState)
{
    // Example: Tab with shift state 2 gives kTab | 0x4000, the value HandleWindowKey matches for
    // backward tabbing.
    std::int32_t key = virtualKey;
    if (shiftState & kShiftStateCtrl)
        key |= kKeyFlagCtrl;
    if (shiftState & kShiftStateShift)
        key |= kKeyFlagShift;
    if (shiftState & kShiftStateAlt)
        key |= kKeyFlagAlt;
    return key;
}

} // namespace app
