// Key-code and shift-state normalisation.
#include "app/key_codes.h"

namespace app {

namespace {
constexpr std::int32_t kKeypadZero = 0x60;
constexpr std::int32_t kKeypadNine = 0x69;
constexpr std::int32_t kKeypadMinus = 0x6D;
constexpr std::int32_t kKeypadPoint = 0x6E;
constexpr std::int32_t kKeypadSlash = 0x6F;
constexpr std::int32_t kMainMinus = 189;
constexpr std::int32_t kMainPoint = 190;
constexpr std::int32_t kMainSlash = 191;
} // namespace

std::int32_t NormalizeKeyCode(std::int32_t virtualKey)
{
    if (virtualKey >= kKeypadZero && virtualKey <= kKeypadNine)
        return '0' + (virtualKey - kKeypadZero);
    switch (virtualKey) {
    case kKeypadMinus:
        return kMainMinus;
    case kKeypadPoint:
        return kMainPoint;
    case kKeypadSlash:
        return kMainSlash;
    default:
        return virtualKey;
    }
}

std::int32_t ShiftState(std::uint32_t modifiers, std::int32_t virtualKey)
{
    std::int32_t state = static_cast<std::int32_t>(modifiers)
        & (kShiftStateCtrl | kShiftStateShift | kShiftStateAlt);
    if (virtualKey == kKeyControl)
        state &= ~kShiftStateCtrl;
    else if (virtualKey == kKeyShift)
        state &= ~kShiftStateShift;
    else if (virtualKey == kKeyAlt)
        state &= ~kShiftStateAlt;
    return state;
}

std::int32_t KeyWithFlags(std::int32_t virtualKey, std::int32_t shiftState)
{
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
