// Inside the Win32 backend only: changes a screen reader must hear while the keyboard focus stays
// where it is (a new history entry, the window's new title).
#pragma once

#include <string>
#include <windows.h>

namespace platform::detail {

// Tells screen readers that `text` was added to the edit box `edit`, which does not have the
// focus: where the system has UI Automation notifications and a screen reader runs, a
// notification with the text, spoken wherever the focus is; and a value change of the box (a
// WinEvent) where the system's edit control does not report one itself.
void AnnounceAddedText(HWND edit, const std::wstring& text);

// Tells screen readers the top-level window's new title: as above, a notification with the
// title, and a name change of the window where the system does not report one itself.
void AnnounceTitle(HWND window, const std::wstring& title);

// Held while a message box of the system's is open: screen readers are told it opened, where
// the system does not tell them itself.
class ScopedMessageBoxAnnouncement
{
public:
    ScopedMessageBoxAnnouncement();
    ~ScopedMessageBoxAnnouncement();
    ScopedMessageBoxAnnouncement(const ScopedMessageBoxAnnouncement&) = delete;
    ScopedMessageBoxAnnouncement& operator=(const ScopedMessageBoxAnnouncement&) = delete;

private:
    HHOOK m_hook = nullptr;
};

} // namespace platform::detail
