// Inside the Win32 backend only: the font of the program's windows and controls.
#pragma once

#include <cstdint>
#include <windows.h>

namespace platform::detail {

// The system's message font (the dialog font of current systems, which on a Chinese system is a
// Chinese face) at the size it has on a screen of `dpi` dots per inch. Made once per size and
// kept for the life of the process.
HFONT DialogFont(std::uint32_t dpi);

} // namespace platform::detail
