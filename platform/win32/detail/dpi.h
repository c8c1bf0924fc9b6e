// Inside the Win32 backend only: the layout's pixels and the screen's.
//
// Every place and size that crosses the platform interface is in logical pixels, those of a
// screen at 96 dots per inch, as the window's fixed layout was drawn. The backend scales them
// to the pixels of the screen the window is on, so that at 144 dots per inch everything is half
// as large again, texts, frames and the outer size alike.
#pragma once

#include "platform/window_id.h"

#include <cstdint>
#include <windows.h>

namespace platform::detail {

inline constexpr std::uint32_t kLayoutDpi = 96;

// The dots per inch of the screen the window is on; the system's for no window. For the
// program's own windows, what their top-level window last heard from the system (QueryDpi when
// made, then every WM_DPICHANGED).
std::uint32_t DpiOf(HWND hwnd);
// The same asked of the system.
std::uint32_t QueryDpi(HWND hwnd);
std::uint32_t SystemDpi();

// Logical to screen pixels and back, rounding to the nearest.
std::int32_t ToScreen(std::int32_t logical, std::uint32_t dpi);
std::int32_t ToLogical(std::int32_t screen, std::uint32_t dpi);
Rect ToScreen(const Rect& logical, std::uint32_t dpi);
Rect ToLogical(const Rect& screen, std::uint32_t dpi);

} // namespace platform::detail
