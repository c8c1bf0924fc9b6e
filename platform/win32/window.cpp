// Windows and the operations every window or control shares.
#include "platform/window.h"

#include "platform/detail/destruction.h"
#include "platform/detail/frame_hooks.h"
#include "platform/testing.h"
#include "platform/win32/detail/dpi.h"
#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/spoken_changes.h"
#include "platform/win32/detail/wide_text.h"
#include "platform/win32/detail/window_procedures.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The registry entry of the handle, but only when it was registered as a top-level window;
// controls, unknown handles and none give nullptr, so the callers below leave those untouched.
detail::RegisteredWindow* TopLevelEntry(NativeHandle handle)
{
    detail::RegisteredWindow* entry = detail::EntryOf(handle);
    return entry && entry->role == detail::HandleRole::topLevel ? entry : nullptr;
}

// A fixed dialog frame: the frame of a window the user cannot resize.
DWORD StyleBits(const WindowStyle& style)
{
    // WS_BORDER together with WS_DLGFRAME makes up WS_CAPTION, so this is a title bar over a
    // dialog frame. Without WS_THICKFRAME the user cannot drag the frame to resize the window.
    // WS_CLIPCHILDREN keeps the window's own painting off its controls.
    DWORD bits = WS_OVERLAPPED | WS_BORDER | WS_DLGFRAME | WS_CLIPCHILDREN;
    if (!style.caption)
        bits = WS_POPUP | WS_DLGFRAME | WS_CLIPCHILDREN;
    if (style.systemMenu)
        bits |= WS_SYSMENU;
    if (style.minimizeBox)
        bits |= WS_MINIMIZEBOX;
    if (style.maximizeBox)
        bits |= WS_MAXIMIZEBOX;
    return bits;
}

// Only these bits are exchanged when the style changes. WS_BORDER and WS_DLGFRAME are inside
// WS_CAPTION, and WS_OVERLAPPED is zero. WS_VISIBLE, WS_DISABLED and WS_CLIPCHILDREN are outside
// the mask and stay as they are.
constexpr DWORD kStyleMask = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The outer rectangle in physical screen pixels, frame included.
Rect ScreenRectOf(HWND hwnd)
{
    RECT rect;
    ::GetWindowRect(hwnd, &rect);
    return Rect { rect.left, rect.top, rect.right, rect.bottom };
}

// Remembers the logical rectangle exactly as asked, so that GetWindowRect can hand it back
// unchanged.
void PlaceTopLevel(detail::RegisteredWindow& entry, const Rect& outer)
{
    entry.askedOuter = outer;
    entry.hasAskedOuter = true;
    // Converted at the window's own dots per inch, which may differ from the system's.
    const Rect screen = detail::ToScreen(outer, detail::DpiOf(entry.hwnd));
    // A move that keeps the size says so: a change of size first asks the window for its
    // limits, which under Wine looks at the screens' configuration several times, and a shake
    // moves the window 28 times.
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // Compared in physical pixels, the unit SetWindowPos works in.
    const Rect current = ScreenRectOf(entry.hwnd);
    if (current.Width() == screen.Width() && current.Height() == screen.Height())
        flags |= SWP_NOSIZE;
    ::SetWindowPos(
        entry.hwnd, nullptr, screen.left, screen.top, screen.Width(), screen.Height(), flags);
}

} // namespace

// No window exists yet to ask for its dots per inch, so the window is first made at the system's;
// once it is registered, it is placed again at the dots per inch of the screen it came out on.
NativeHandle CreateTopLevelWindow(const TopLevelWindowCreation& creation)
{
    const std::uint32_t dpi = detail::SystemDpi();
    const Rect screen = detail::ToScreen(creation.outer, dpi);
    const std::wstring title = detail::GbkToWide(creation.title);
    const HWND hwnd = ::CreateWindowExW(0, detail::TopLevelClassName(), title.c_str(),
        StyleBits(creation.style), screen.left, screen.top, screen.Width(), screen.Height(),
        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // Nothing is registered for a window that could not be made.
    if (!hwnd)
        return NativeHandle::none;
    const NativeHandle handle = detail::Register(hwnd, detail::HandleRole::topLevel);
    detail::RegisteredWindow& entry = *detail::EntryOf(handle);
    // The entry keeps the dots per inch of the window's own screen.
    entry.dpi = detail::QueryDpi(hwnd);
    // The screen the window came out on may have other dots per inch than the system's.
    PlaceTopLevel(entry, creation.outer);
    return handle;
}

void SetWindowStyle(NativeHandle window, const WindowStyle& style)
{
    const detail::RegisteredWindow* entry = TopLevelEntry(window);
    if (!entry)
        return;
    const auto current = static_cast<DWORD>(::GetWindowLongW(entry->hwnd, GWL_STYLE));
    // For example, a captioned window with WS_VISIBLE, WS_CLIPCHILDREN, WS_CAPTION and WS_SYSMENU
    // that is asked to lose its caption gets WS_POPUP and keeps WS_DLGFRAME. Its WS_BORDER is
    // cleared, and WS_VISIBLE and WS_CLIPCHILDREN are left as they were.
    const DWORD wanted = (current & ~kStyleMask) | (StyleBits(style) & kStyleMask);
    // An unchanged style skips the frame recalculation below.
    if (wanted == current)
        return;
    // The outer size stays; the client area gives way to the changed frame.
    ::SetWindowLongW(entry->hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    ::SetWindowPos(entry->hwnd, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A caption is reported only when both bits of WS_CAPTION are set; an unknown handle gives a
// default WindowStyle.
WindowStyle GetWindowStyle(NativeHandle window)
{
    const detail::RegisteredWindow* entry = TopLevelEntry(window);
    if (!entry)
        return {};
    const auto bits = static_cast<DWORD>(::GetWindowLongW(entry->hwnd, GWL_STYLE));
    WindowStyle style;
    style.caption = (bits & WS_CAPTION) == WS_CAPTION;
    style.systemMenu = (bits & WS_SYSMENU) != 0;
    style.minimizeBox = (bits & WS_MINIMIZEBOX) != 0;
    style.maximizeBox = (bits & WS_MAXIMIZEBOX) != 0;
    return style;
}

// The primary screen's size in logical pixels at the system's dots per inch.
Size ScreenSize()
{
    const std::uint32_t dpi = detail::SystemDpi();
    return Size { detail::ToLogical(::GetSystemMetrics(SM_CXSCREEN), dpi),
        detail::ToLogical(::GetSystemMetrics(SM_CYSCREEN), dpi) };
}

// Only a normal show of a top-level window also raises it and asks for the foreground; a control
// is just shown.
void ShowWindow(NativeHandle handle, ShowMode mode)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return;
    switch (mode) {
    case ShowMode::hide:
        ::ShowWindow(hwnd, SW_HIDE);
        break;
    case ShowMode::show:
        ::ShowWindow(hwnd, SW_SHOW);
        if (detail::IsTopLevel(handle)) {
            ::BringWindowToTop(hwnd);
            ::SetForegroundWindow(hwnd);
        }
        break;
    case ShowMode::withoutActivating:
        ::ShowWindow(hwnd, SW_SHOWNA);
        break;
    case ShowMode::minimized:
        ::ShowWindow(hwnd, SW_SHOWMINIMIZED);
        break;
    case ShowMode::maximized:
        ::ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        break;
    }
}

// The system's answer is false when the window or any of its parents is hidden; HasVisibleStyle
// below reads only the window's own WS_VISIBLE bit.
bool IsWindowVisible(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    return hwnd && ::IsWindowVisible(hwnd);
}

bool HasVisibleStyle(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    return hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool IsMinimized(NativeHandle window)
{
    const HWND hwnd = detail::HwndOf(window);
    return hwnd && ::IsIconic(hwnd);
}

// A minimized window is only restored; any other window is raised and asked into the foreground.
void RestoreOrActivate(NativeHandle window)
{
    const HWND hwnd = detail::HwndOf(window);
    if (!hwnd)
        return;
    if (::IsIconic(hwnd)) {
        ::ShowWindow(hwnd, SW_RESTORE);
        return;
    }
    ::BringWindowToTop(hwnd);
    ::SetForegroundWindow(hwnd);
}

// The message is sent, not posted: the window procedure decides on the close before this returns.
void RequestClose(NativeHandle window)
{
    if (const HWND hwnd = detail::HwndOf(window))
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
}

// Only top-level windows are announced and reported; controls are destroyed without either.
void DestroyWindow(NativeHandle handle)
{
    HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return;
    const bool topLevel = detail::IsTopLevel(handle);
    if (topLevel) {
        // A false answer means the destruction does not go ahead now.
        if (!detail::AnnounceDestruction(handle))
            return;
        // The code that was told of the destruction may have destroyed the window already, so the
        // handle is looked up again.
        hwnd = detail::HwndOf(handle);
        if (!hwnd)
            return;
    }
    // The system destroys a window safely from inside its own message handling: the handle is
    // gone when this returns (WM_NCDESTROY forgets it), the memory is the system's business.
    ::DestroyWindow(hwnd);
    // Only the handle value is reported; its native window is gone by now.
    if (topLevel)
        detail::ReportDestroyed(handle);
}

// True only when the handle is registered and the system still knows the window.
bool IsWindow(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    return hwnd && ::IsWindow(hwnd);
}

// The container is taken from the program's registry, not from the system's parent window.
NativeHandle GetParent(NativeHandle handle)
{
    return detail::ContainerOf(handle);
}

// Rect of the window on the screen, in logical pixels.
Rect GetWindowRect(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return {};
    const std::uint32_t dpi = detail::DpiOf(hwnd);
    const Rect screen = ScreenRectOf(hwnd);
    // The place asked for last, as long as the window is where that put it: rounding to and
    // from the screen's pixels must not move a window that is moved step by step.
    if (const detail::RegisteredWindow* entry = TopLevelEntry(handle)) {
        // This holds only while converting the asked rectangle still gives the actual one. At 150
        // percent, for example, one logical pixel is 1.5 screen pixels, so converting the screen
        // place back could be a pixel off from what was asked. A move by the user or the system
        // breaks the match and falls back to the conversion.
        if (entry->hasAskedOuter && detail::ToScreen(entry->askedOuter, dpi) == screen)
            return entry->askedOuter;
    }
    return detail::ToLogical(screen, dpi);
}

// Logical to physical, the system's conversion, then back to logical. An unknown handle gives the
// point back unchanged.
Point ScreenToClient(NativeHandle handle, Point screenPoint)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return screenPoint;
    const std::uint32_t dpi = detail::DpiOf(hwnd);
    POINT point { detail::ToScreen(screenPoint.x, dpi), detail::ToScreen(screenPoint.y, dpi) };
    ::ScreenToClient(hwnd, &point);
    return Point { detail::ToLogical(point.x, dpi), detail::ToLogical(point.y, dpi) };
}

// For a top-level window the rectangle is the outer frame on the screen. For a control it is taken
// in its parent's client coordinates and repainted.
void MoveWindow(NativeHandle handle, const Rect& rect)
{
    if (detail::RegisteredWindow* entry = TopLevelEntry(handle)) {
        PlaceTopLevel(*entry, rect);
        return;
    }
    if (const HWND hwnd = detail::HwndOf(handle)) {
        const Rect screen = detail::ToScreen(rect, detail::DpiOf(hwnd));
        ::MoveWindow(hwnd, screen.left, screen.top, screen.Width(), screen.Height(), TRUE);
    }
}

// SetWindowPos puts the window just below `insertAfter` in the z-order. A handle that is not a
// sibling puts it on top of its siblings instead.
void PlaceAfter(NativeHandle handle, NativeHandle insertAfter)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return;
    const HWND above = detail::HwndOf(insertAfter);
    const bool siblings = above && ::GetParent(above) == ::GetParent(hwnd);
    ::SetWindowPos(
        hwnd, siblings ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

std::string GetText(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    if (!hwnd)
        return {};
    // One more character for the terminator that GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    // Cut to what was actually copied, so a failed read gives an empty text.
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return detail::WideToGbk(text);
}

// The text arrives as GBK and is converted to UTF-16 for the system.
void SetText(NativeHandle handle, std::string_view gbk)
{
    const detail::RegisteredWindow* entry = detail::EntryOf(handle);
    if (!entry)
        return;
    const std::wstring text = detail::GbkToWide(gbk);
    // A multi-line box gets its line breaks converted to the box's form first.
    if (entry->role == detail::HandleRole::control && entry->type == ControlType::multiLineEdit)
        ::SetWindowTextW(entry->hwnd, detail::ToBoxLineBreaks(text).c_str());
    else
        ::SetWindowTextW(entry->hwnd, text.c_str());
    // The parent's client area is invalidated with erasing, so the parent repaints behind the
    // label.
    if (entry->role == detail::HandleRole::control && entry->type == ControlType::label)
        ::InvalidateRect(::GetParent(entry->hwnd), nullptr, TRUE);
    // A new window title is also told to screen readers.
    if (entry->role == detail::HandleRole::topLevel)
        detail::AnnounceTitle(entry->hwnd, text);
}

// The system's enabled state; an unknown handle counts as disabled.
bool IsWindowEnabled(NativeHandle handle)
{
    const HWND hwnd = detail::HwndOf(handle);
    return hwnd && ::IsWindowEnabled(hwnd);
}

} // namespace platform
