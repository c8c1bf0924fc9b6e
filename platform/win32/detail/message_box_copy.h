// Inside the Win32 backend only: Ctrl+C in a message box copies its title, text and buttons.
#pragma once

#include <windows.h>

namespace platform::detail {

// For the message boxes the backend shows: marks one as open for the guard's lifetime.
class ScopedMessageBox
{
public:
    ScopedMessageBox();
    ~ScopedMessageBox();
    ScopedMessageBox(const ScopedMessageBox&) = delete;
    ScopedMessageBox& operator=(const ScopedMessageBox&) = delete;
};

// When `message` is Ctrl+C pressed in an open message box of the backend's, puts the box's title,
// text and buttons on the clipboard as the system's own boxes do, and returns true (the key is
// then used up). Some systems' boxes (Wine's) do not copy by themselves.
bool CopyMessageBoxOnCtrlC(const MSG& message);

} // namespace platform::detail
