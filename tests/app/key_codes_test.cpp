// Key codes and shift states as handlers receive them.
#include "app/key_codes.h"
#include "platform/frame_hooks.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(KeyCodes, KeypadGivesTheMainKeyboardCodesAndEveryOtherKeyKeepsItsOwn)
{
    struct Row
    {
        const char* name;
        std::int32_t virtualKey;
        std::int32_t expected;
    };
    // Keypad digits 0x60 to 0x69 lose 0x30 and become main digits; for example keypad 5, 0x65,
    // gives 0x35, which is '5'. Keypad minus, point and slash become 189, 190 and 191. Multiply,
    // plus and the neighbours 0x5F and 0x70 come back unchanged.
    const Row rows[] = {
        { "keypad 0", 0x60, '0' },
        { "keypad 5", 0x65, '5' },
        { "keypad 9", 0x69, '9' },
        { "keypad minus", 0x6D, 189 },
        { "keypad point", 0x6E, 190 },
        { "keypad slash", 0x6F, 191 },
        { "keypad multiply stays", 0x6A, 0x6A },
        { "keypad plus stays", 0x6B, 0x6B },
        { "Enter", 13, 13 },
        { "main 0", '0', '0' },
        { "main 9", '9', '9' },
        { "letter A", 'A', 'A' },
        { "main minus", 189, 189 },
        { "Tab", 9, 9 },
        { "Esc", 27, 27 },
        { "just below the keypad", 0x5F, 0x5F },
        { "just above the keypad (F1)", 0x70, 0x70 },
        { "Shift key", 16, 16 },
        { "no key", 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::NormalizeKeyCode(row.virtualKey), row.expected);
    }
}

TEST(KeyCodes, ShiftStateCountsCtrlShiftAltButNotTheModifierKeyItself)
{
    constexpr std::uint32_t ctrl = platform::kModifierCtrl;
    constexpr std::uint32_t shift = platform::kModifierShift;
    constexpr std::uint32_t alt = platform::kModifierAlt;
    struct Row
    {
        const char* name;
        std::uint32_t modifiers;
        std::int32_t virtualKey;
        std::int32_t expected;
    };
    // Ctrl, Shift and Alt count 1, 2 and 4. The key being pressed drops its own modifier's bit, so
    // Shift (16) with all three held gives 7 - 2 = 5. A mouse event with no key keeps both held
    // bits, giving 3, and the unknown bits 0x18 add nothing.
    const Row rows[] = {
        { "plain key", 0, 'A', 0 },
        { "Ctrl", ctrl, 'A', 1 },
        { "Shift", shift, 'A', 2 },
        { "Alt", alt, 'A', 4 },
        { "Ctrl+Shift+Alt", ctrl | shift | alt, 13, 7 },
        { "Ctrl key alone", ctrl, 17, 0 },
        { "Shift key alone", shift, 16, 0 },
        { "Alt key alone", alt, 18, 0 },
        { "Ctrl key with Shift held", ctrl | shift, 17, 2 },
        { "Shift key with Ctrl and Alt held", ctrl | shift | alt, 16, 5 },
        { "Alt key with Ctrl held", ctrl | alt, 18, 1 },
        { "mouse (no key)", ctrl | shift, 0, 3 },
        { "unknown modifier bits are ignored", 0x18, 'A', 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::ShiftState(row.modifiers, row.virtualKey), row.expected);
    }
}

TEST(KeyCodes, WindowKeysCarryModifierFlags)
{
    // Each shift state adds a flag above the key code: Ctrl 0x2000, Shift 0x4000, Alt 0x8000.
    // State 7 on Esc (0x1B) thus gives 0x2000 | 0x4000 | 0x8000 | 0x1B = 0xE01B, and state 0
    // leaves the key alone.
    EXPECT_EQ(app::KeyWithFlags(app::vk::kTab, 0), app::vk::kTab);
    EXPECT_EQ(app::KeyWithFlags(app::vk::kTab, app::kShiftStateShift), 0x4009);
    EXPECT_EQ(app::KeyWithFlags(app::vk::kEscape, app::kShiftStateCtrl), 0x201B);
    EXPECT_EQ(app::KeyWithFlags(app::vk::kEnter, app::kShiftStateAlt), 0x800D);
    EXPECT_EQ(app::KeyWithFlags(app::vk::kEscape, 7), 0xE01B);
}

} // namespace
