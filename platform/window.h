// Windows and what every window or control shares: creation of the top-level window, showing,
// placement, stacking, texts and destruction.
//
// Provides: a top-level window with a fixed dialog frame whose outer size, frame and title bar
// included, is exactly the one asked for; show with or without activation, minimised, maximised;
// hide; move; stacking among siblings; window text in GBK; enabled state; close request; destroy,
// with "no longer a window" true at once. Leaves out: resizable frames, menus, icons other than
// the program's own.
#pragma once

#include "platform/window_id.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct WindowStyle
{
    bool caption = true;    // title bar
    bool systemMenu = true; // system menu and close box
    bool minimizeBox = true;
    bool maximizeBox = false;

    friend bool operator==(const WindowStyle&, const WindowStyle&) = default;
};

struct TopLevelWindowCreation
{
    std::string_view title; // GBK
    WindowStyle style;
    Rect outer; // screen coordinates of the outer frame
};

// Creates the window hidden. Not resizable by the user.
WindowId CreateTopLevelWindow(const TopLevelWindowCreation& creation);
void SetWindowStyle(WindowId window, const WindowStyle& style);
WindowStyle GetWindowStyle(WindowId window);
// The whole screen, not the work area.
Size ScreenSize();

enum class ShowMode {
    hide,
    show,
    withoutActivating,
    minimized,
    maximized,
};
void ShowWindow(WindowId handle, ShowMode mode);
// Visible on screen: it and every window that holds it are shown.
bool IsWindowVisible(WindowId handle);
// Shown by its own state, whether or not its container is.
bool HasVisibleStyle(WindowId handle);
// Restores a minimised window, or else brings it to the front and activates it.
void RestoreOrActivate(WindowId window);

// Asks the window to close, exactly as its close box does.
void RequestClose(WindowId window);
// Destroys the window or control and everything inside it. Handles are invalid at once. Safe from
// inside the window's own event handling: a handler that closes the window from one of its
// controls' events returns normally.
void DestroyWindow(WindowId handle);
bool IsWindow(WindowId handle);
// The window or control that holds `handle`, or none for a top-level window.
WindowId GetParent(WindowId handle);

// Outer rectangle in screen coordinates. For a top-level window whose last move the window
// system has not confirmed yet, the rectangle asked for.
Rect GetWindowRect(WindowId handle);
Point ScreenToClient(WindowId handle, Point screenPoint);
// `rect` is in the parent's client coordinates for a control, in screen coordinates of the outer
// frame for a top-level window. In effect when the call returns.
void MoveWindow(WindowId handle, const Rect& rect);
// Puts `handle` directly below `sibling` among its siblings, or on top when that is none.
void PlaceBelow(WindowId handle, WindowId sibling);

std::string GetText(WindowId handle); // GBK; line breaks as CR LF
void SetText(WindowId handle, std::string_view gbk);

bool IsWindowEnabled(WindowId handle);

} // namespace platform
