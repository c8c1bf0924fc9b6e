// Toolkit keys to the conventional virtual-key codes that key messages carry.
#include "platform/qt/detail/key_table.h"
#include "platform/virtual_keys.h"

#include <cstdint>
#include <gtest/gtest.h>

#include <Qt>

namespace {

namespace vk = platform::vk;
using platform::detail::VirtualKeyOf;

TEST(KeyTable, MapsEveryKindOfKeyToItsCode)
{
    // key is a plain int so that the row "no key" can pass 0. keypad stands for the keypad
    // modifier, and an expected 0 means the key has no code.
    struct Row
    {
        const char* name;
        int key;
        bool keypad;
        std::int32_t expected;
    };
    // Digits and letters give their own character code. Keypad digits count up from 0x60, so
    // keypad 9 gives 0x60 + 9 = 0x69. A shifted symbol gives the code of the key it is typed on:
    // '!' gives '1', and '_' gives the minus key's 0xBD. The keypad's period and comma share 0x6E.
    const Row rows[] = {
        { "Enter", Qt::Key_Return, false, 13 },
        { "keypad Enter", Qt::Key_Enter, true, 13 },
        { "Tab", Qt::Key_Tab, false, 9 },
        { "Shift+Tab", Qt::Key_Backtab, false, 9 },
        { "Esc", Qt::Key_Escape, false, 27 },
        { "Backspace", Qt::Key_Backspace, false, 8 },
        { "Space", Qt::Key_Space, false, 32 },
        { "Delete", Qt::Key_Delete, false, 46 },
        { "Left", Qt::Key_Left, false, 37 },
        { "Down", Qt::Key_Down, false, 40 },
        { "Shift", Qt::Key_Shift, false, 16 },
        { "Ctrl", Qt::Key_Control, false, 17 },
        { "Alt", Qt::Key_Alt, false, 18 },
        { "digit 0", Qt::Key_0, false, '0' },
        { "digit 9", Qt::Key_9, false, '9' },
        { "letter A", Qt::Key_A, false, 'A' },
        { "letter Z", Qt::Key_Z, false, 'Z' },
        { "F1", Qt::Key_F1, false, 0x70 },
        { "F12", Qt::Key_F12, false, 0x7B },
        { "F24", Qt::Key_F24, false, 0x87 },
        { "keypad 0", Qt::Key_0, true, 0x60 },
        { "keypad 9", Qt::Key_9, true, 0x69 },
        { "keypad *", Qt::Key_Asterisk, true, 0x6A },
        { "keypad +", Qt::Key_Plus, true, 0x6B },
        { "keypad -", Qt::Key_Minus, true, 0x6D },
        { "keypad .", Qt::Key_Period, true, 0x6E },
        { "keypad , (decimal key of some layouts)", Qt::Key_Comma, true, 0x6E },
        { "keypad /", Qt::Key_Slash, true, 0x6F },
        { "minus on the main keyboard", Qt::Key_Minus, false, 0xBD },
        { "underscore is the minus key", Qt::Key_Underscore, false, 0xBD },
        { "exclamation mark is the 1 key", Qt::Key_Exclam, false, '1' },
        { "closing parenthesis is the 0 key", Qt::Key_ParenRight, false, '0' },
        { "asterisk on the main keyboard is the 8 key", Qt::Key_Asterisk, false, '8' },
        { "plus on the main keyboard is the equals key", Qt::Key_Plus, false, 0xBB },
        { "colon is the semicolon key", Qt::Key_Colon, false, 0xBA },
        { "question mark is the slash key", Qt::Key_Question, false, 0xBF },
        { "tilde is the backquote key", Qt::Key_AsciiTilde, false, 0xC0 },
        { "brace is the bracket key", Qt::Key_BraceLeft, false, 0xDB },
        { "bar is the backslash key", Qt::Key_Bar, false, 0xDC },
        { "double quote is the quote key", Qt::Key_QuoteDbl, false, 0xDE },
        { "a key without a code", Qt::Key_VolumeUp, false, 0 },
        { "no key", 0, false, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VirtualKeyOf(row.key, row.keypad), row.expected);
    }
}

// Only keys that have a keypad code of their own, such as digits and operators, change when the
// keypad flag is set. Home, Enter and letters give the same named code either way.
TEST(KeyTable, KeysOutsideTheKeypadsOwnCodesKeepTheirCodeOnTheKeypad)
{
    // Navigation keys on the keypad (with Num Lock off) are the same keys as elsewhere.
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Home, true), vk::kHome);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Enter, true), vk::kEnter);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_A, true), vk::kLetterA);
}

} // namespace
