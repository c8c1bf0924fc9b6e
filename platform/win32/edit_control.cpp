// Caret operations of the edit boxes (the system's edit control, and the program's own multi-line
// box, which answers the same messages). Positions count UTF-16 units, as the control does.
#include "platform/edit_control.h"

#include "platform/win32/detail/registry.h"
#include "platform/win32/detail/spoken_changes.h"
#include "platform/win32/detail/wide_text.h"

#include <algorithm>

namespace platform {

namespace {

bool IsMultiLine(NativeHandle edit)
{
    const detail::RegisteredWindow* entry = detail::EntryOf(edit);
    return entry && entry->type == ControlType::multiLineEdit;
}

} // namespace

std::size_t EditTextLength(NativeHandle edit)
{
    const HWND hwnd = detail::HwndOf(edit);
    return hwnd ? static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) : 0;
}

void EditSetSelection(NativeHandle edit, std::size_t start, std::size_t end)
{
    const HWND hwnd = detail::HwndOf(edit);
    if (!hwnd)
        return;
    const std::size_t length = EditTextLength(edit);
    ::SendMessageW(hwnd, EM_SETSEL, std::min(start, length), std::min(end, length));
}

void EditScrollCaret(NativeHandle edit)
{
    if (const HWND hwnd = detail::HwndOf(edit))
        ::SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void EditReplaceSelection(NativeHandle edit, std::string_view gbk)
{
    if (!detail::HwndOf(edit))
        return;
    std::wstring text = detail::GbkToWide(gbk);
    if (IsMultiLine(edit))
        text = detail::ToBoxLineBreaks(text);
    const HWND box = detail::HwndOf(edit);
    ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
    // Text the program adds to a box the user is not in (a new entry in a history) is said
    // without taking the focus there.
    if (IsMultiLine(edit) && ::GetFocus() != box)
        detail::AnnounceAddedText(box, text);
}

void EditSetTextLimit(NativeHandle edit, std::size_t limit)
{
    // 0 asks the control for the largest it allows, far beyond a megabyte.
    if (const HWND hwnd = detail::HwndOf(edit))
        ::SendMessageW(hwnd, EM_SETLIMITTEXT, std::min<std::size_t>(limit, 0x7FFFFFFE), 0);
}

} // namespace platform
