// Inside the platform layer only: toolkit keys to the conventional virtual-key codes.
#pragma once

#include <cstdint>

namespace platform::detail {

// The virtual-key code of a toolkit key (a Qt::Key value), 0 for a key without one. `keypad` is
// true when the key is on the numeric keypad, whose digits and operators have codes of their own.
// Shifted punctuation gives the code of the key that carries it on a US layout, since the code
// names the key, not the character.
std::int32_t VirtualKeyOf(int toolkitKey, bool keypad);

} // namespace platform::detail
