// The conventional virtual-key codes that key messages carry, named once for the whole program.
// Letters and digits of the main keyboard are their upper-case ASCII codes ('A', '7').
#pragma once

#include <cstdint>

namespace platform::vk {

inline constexpr std::int32_t kBackspace = 0x08;
inline constexpr std::int32_t kTab = 0x09;
inline constexpr std::int32_t kEnter = 0x0D; // both the main and the keypad Enter
inline constexpr std::int32_t kShift = 0x10;
inline constexpr std::int32_t kControl = 0x11;
inline constexpr std::int32_t kAlt = 0x12;
inline constexpr std::int32_t kPause = 0x13;
inline constexpr std::int32_t kCapsLock = 0x14;
inline constexpr std::int32_t kEscape = 0x1B;
inline constexpr std::int32_t kSpace = 0x20;
inline constexpr std::int32_t kPageUp = 0x21;
inline constexpr std::int32_t kPageDown = 0x22;
inline constexpr std::int32_t kEnd = 0x23;
inline constexpr std::int32_t kHome = 0x24;
inline constexpr std::int32_t kLeft = 0x25;
inline constexpr std::int32_t kUp = 0x26;
inline constexpr std::int32_t kRight = 0x27;
inline constexpr std::int32_t kDown = 0x28;
inline constexpr std::int32_t kPrintScreen = 0x2C;
inline constexpr std::int32_t kInsert = 0x2D;
inline constexpr std::int32_t kDelete = 0x2E;
inline constexpr std::int32_t kDigit0 = 0x30;  // to kDigit0 + 9
inline constexpr std::int32_t kLetterA = 0x41; // to kLetterA + 25
inline constexpr std::int32_t kLeftMeta = 0x5B;
inline constexpr std::int32_t kMenu = 0x5D;
inline constexpr std::int32_t kKeypad0 = 0x60; // to kKeypad0 + 9
inline constexpr std::int32_t kKeypadMultiply = 0x6A;
inline constexpr std::int32_t kKeypadAdd = 0x6B;
inline constexpr std::int32_t kKeypadSubtract = 0x6D;
inline constexpr std::int32_t kKeypadDecimal = 0x6E;
inline constexpr std::int32_t kKeypadDivide = 0x6F;
inline constexpr std::int32_t kF1 = 0x70; // to kF1 + 23
inline constexpr std::int32_t kNumLock = 0x90;
inline constexpr std::int32_t kScrollLock = 0x91;
// The punctuation keys of a US layout, named by their unshifted character.
inline constexpr std::int32_t kSemicolon = 0xBA;
inline constexpr std::int32_t kEquals = 0xBB;
inline constexpr std::int32_t kComma = 0xBC;
inline constexpr std::int32_t kMinus = 0xBD;
inline constexpr std::int32_t kPeriod = 0xBE;
inline constexpr std::int32_t kSlash = 0xBF;
inline constexpr std::int32_t kBackquote = 0xC0;
inline constexpr std::int32_t kLeftBracket = 0xDB;
inline constexpr std::int32_t kBackslash = 0xDC;
inline constexpr std::int32_t kRightBracket = 0xDD;
inline constexpr std::int32_t kQuote = 0xDE;

} // namespace platform::vk
