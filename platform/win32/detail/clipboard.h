// Inside the Win32 backend only: the clipboard's text, in and out.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace platform::detail {

// Puts `text` on the clipboard as its Unicode text, on behalf of `owner`. Nothing happens when
// the clipboard cannot be opened or the memory cannot be had.
void PutTextOnClipboard(HWND owner, std::wstring_view text);

// The clipboard's Unicode text: every unit of its memory block, NULs included, since what a NUL
// means is the reader's to say; empty when there is none or the clipboard cannot be opened.
std::wstring ClipboardText(HWND owner);

} // namespace platform::detail
