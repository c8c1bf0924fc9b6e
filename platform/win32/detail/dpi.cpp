// Scaling between the layout's pixels and the screen's.
#include "platform/win32/detail/dpi.h"

#include "platform/win32/detail/registry.h"

namespace platform::detail {

std::uint32_t DpiOf(HWND hwnd)
{
    // The top-level window's record, which its WM_DPICHANGED keeps up to date: under Wine every
    // question to the system looks at the display configuration anew, three requests to its
    // server, and a shake asks at every step.
    if (const RegisteredWindow* topLevel = TopLevelEntryOf(hwnd))
        return topLevel->dpi;
    return QueryDpi(hwnd);
}

std::uint32_t QueryDpi(HWND hwnd)
{
    const UINT dpi = hwnd ? ::GetDpiForWindow(hwnd) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

std::uint32_t SystemDpi()
{
    const UINT dpi = ::GetDpiForSystem();
    return dpi != 0 ? dpi : kLayoutDpi;
}

std::int32_t ToScreen(std::int32_t logical, std::uint32_t dpi)
{
    return ::MulDiv(logical, static_cast<int>(dpi), kLayoutDpi);
}

std::int32_t ToLogical(std::int32_t screen, std::uint32_t dpi)
{
    return ::MulDiv(screen, kLayoutDpi, static_cast<int>(dpi));
}

Rect ToScreen(const Rect& logical, std::uint32_t dpi)
{
    return Rect { ToScreen(logical.left, dpi), ToScreen(logical.top, dpi),
        ToScreen(logical.left, dpi) + ToScreen(logical.Width(), dpi),
        ToScreen(logical.top, dpi) + ToScreen(logical.Height(), dpi) };
}

Rect ToLogical(const Rect& screen, std::uint32_t dpi)
{
    return Rect { ToLogical(screen.left, dpi), ToLogical(screen.top, dpi),
        ToLogical(screen.left, dpi) + ToLogical(screen.Width(), dpi),
        ToLogical(screen.top, dpi) + ToLogical(screen.Height(), dpi) };
}

} // namespace platform::detail
