// The table from toolkit keys to virtual-key codes.
#include "platform/qt/detail/key_table.h"

#include "platform/virtual_keys.h"

#include <array>
#include <utility>

#include <Qt>

namespace platform::detail {

namespace {

// Pairs one toolkit key code with one virtual-key code; several toolkit keys can share a virtual
// key, since shifted symbols are given the code of the key that types them.
struct KeyRow
{
    int toolkitKey;
    std::int32_t virtualKey;
};

// Consulted only for events that carry the keypad modifier, and before kKeys, so a keypad plus
// yields kKeypadAdd instead of kEquals; both period and comma give the keypad decimal.
constexpr std::array kKeypadKeys {
    KeyRow { Qt::Key_Asterisk, vk::kKeypadMultiply },
    KeyRow { Qt::Key_Plus, vk::kKeypadAdd },
    KeyRow { Qt::Key_Minus, vk::kKeypadSubtract },
    KeyRow { Qt::Key_Period, vk::kKeypadDecimal },
    KeyRow { Qt::Key_Comma, vk::kKeypadDecimal },
    KeyRow { Qt::Key_Slash, vk::kKeypadDivide },
};

// Shifted symbols map to their unshifted key: Key_Exclam gives kDigit0 + 1, the 1 key, and
// Key_ParenRight gives kDigit0. Key_Asterisk also appears in kKeypadKeys; outside the keypad it is
// the 8 key.
constexpr std::array kKeys {
    KeyRow { Qt::Key_Return, vk::kEnter },
    KeyRow { Qt::Key_Enter, vk::kEnter },
    KeyRow { Qt::Key_Tab, vk::kTab },
    KeyRow { Qt::Key_Backtab, vk::kTab },
    KeyRow { Qt::Key_Backspace, vk::kBackspace },
    KeyRow { Qt::Key_Escape, vk::kEscape },
    KeyRow { Qt::Key_Space, vk::kSpace },
    KeyRow { Qt::Key_PageUp, vk::kPageUp },
    KeyRow { Qt::Key_PageDown, vk::kPageDown },
    KeyRow { Qt::Key_End, vk::kEnd },
    KeyRow { Qt::Key_Home, vk::kHome },
    KeyRow { Qt::Key_Left, vk::kLeft },
    KeyRow { Qt::Key_Up, vk::kUp },
    KeyRow { Qt::Key_Right, vk::kRight },
    KeyRow { Qt::Key_Down, vk::kDown },
    KeyRow { Qt::Key_Print, vk::kPrintScreen },
    KeyRow { Qt::Key_Insert, vk::kInsert },
    KeyRow { Qt::Key_Delete, vk::kDelete },
    KeyRow { Qt::Key_Shift, vk::kShift },
    KeyRow { Qt::Key_Control, vk::kControl },
    KeyRow { Qt::Key_Alt, vk::kAlt },
    KeyRow { Qt::Key_Pause, vk::kPause },
    KeyRow { Qt::Key_CapsLock, vk::kCapsLock },
    KeyRow { Qt::Key_Meta, vk::kLeftMeta },
    KeyRow { Qt::Key_Menu, vk::kMenu },
    KeyRow { Qt::Key_NumLock, vk::kNumLock },
    KeyRow { Qt::Key_ScrollLock, vk::kScrollLock },
    KeyRow { Qt::Key_Exclam, vk::kDigit0 + 1 },
    KeyRow { Qt::Key_At, vk::kDigit0 + 2 },
    KeyRow { Qt::Key_NumberSign, vk::kDigit0 + 3 },
    KeyRow { Qt::Key_Dollar, vk::kDigit0 + 4 },
    KeyRow { Qt::Key_Percent, vk::kDigit0 + 5 },
    KeyRow { Qt::Key_AsciiCircum, vk::kDigit0 + 6 },
    KeyRow { Qt::Key_Ampersand, vk::kDigit0 + 7 },
    KeyRow { Qt::Key_Asterisk, vk::kDigit0 + 8 },
    KeyRow { Qt::Key_ParenLeft, vk::kDigit0 + 9 },
    KeyRow { Qt::Key_ParenRight, vk::kDigit0 },
    KeyRow { Qt::Key_Semicolon, vk::kSemicolon },
    KeyRow { Qt::Key_Colon, vk::kSemicolon },
    KeyRow { Qt::Key_Equal, vk::kEquals },
    KeyRow { Qt::Key_Plus, vk::kEquals },
    KeyRow { Qt::Key_Comma, vk::kComma },
    KeyRow { Qt::Key_Less, vk::kComma },
    KeyRow { Qt::Key_Minus, vk::kMinus },
    KeyRow { Qt::Key_Underscore, vk::kMinus },
    KeyRow { Qt::Key_Period, vk::kPeriod },
    KeyRow { Qt::Key_Greater, vk::kPeriod },
    KeyRow { Qt::Key_Slash, vk::kSlash },
    KeyRow { Qt::Key_Question, vk::kSlash },
    KeyRow { Qt::Key_QuoteLeft, vk::kBackquote },
    KeyRow { Qt::Key_AsciiTilde, vk::kBackquote },
    KeyRow { Qt::Key_BracketLeft, vk::kLeftBracket },
    KeyRow { Qt::Key_BraceLeft, vk::kLeftBracket },
    KeyRow { Qt::Key_Backslash, vk::kBackslash },
    KeyRow { Qt::Key_Bar, vk::kBackslash },
    KeyRow { Qt::Key_BracketRight, vk::kRightBracket },
    KeyRow { Qt::Key_BraceRight, vk::kRightBracket },
    KeyRow { Qt::Key_Apostrophe, vk::kQuote },
    KeyRow { Qt::Key_QuoteDbl, vk::kQuote },
};

// Linear scan where the first matching row wins. Returns 0 when the key is absent, and callers
// treat 0 as not found.
template <std::size_t size> std::int32_t Find(const std::array<KeyRow, size>& table, int toolkitKey)
{
    for (const KeyRow& row : table) {
        if (row.toolkitKey == toolkitKey)
            return row.virtualKey;
    }
    return 0;
}

} // namespace

// Digits, letters and function keys are computed from their offset within a contiguous run, which
// relies on both code sets keeping the same order. For example, Key_5 gives kKeypad0 + 5 on the
// keypad and kDigit0 + 5 otherwise, and Key_F3 gives kF1 + 2.
std::int32_t VirtualKeyOf(int toolkitKey, bool keypad)
{
    // Digits, letters and function keys come in runs that keep their order.
    if (toolkitKey >= Qt::Key_0 && toolkitKey <= Qt::Key_9)
        return (keypad ? vk::kKeypad0 : vk::kDigit0) + (toolkitKey - Qt::Key_0);
    if (toolkitKey >= Qt::Key_A && toolkitKey <= Qt::Key_Z)
        return vk::kLetterA + (toolkitKey - Qt::Key_A);
    if (toolkitKey >= Qt::Key_F1 && toolkitKey <= Qt::Key_F24)
        return vk::kF1 + (toolkitKey - Qt::Key_F1);
    // A keypad key missing from kKeypadKeys falls through to kKeys, so a keypad Key_Enter still
    // gives kEnter.
    if (keypad) {
        if (const std::int32_t code = Find(kKeypadKeys, toolkitKey))
            return code;
    }
    // Returns 0 for any key that is in neither table.
    return Find(kKeys, toolkitKey);
}

} // namespace platform::detail
